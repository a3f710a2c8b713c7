// key_latency: how long a key press takes to reach the screen. Presses a key through the XTest
// extension, as a real keyboard would, then polls one pixel of the screen until it changes, and
// prints the time from the press to the change for each of a number of presses, one a line,
// in milliseconds. The pixel must change with every press (a blinker's end under the right
// arrow does), else that press times out and is reported as such.
// Usage: key_latency X Y PRESSES [KEYSYM] (KEYSYM defaults to Right)
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

// Time allowed for one change to show before the press counts as lost.
constexpr auto giveUp = std::chrono::seconds(2);
// Between polls, so the X server spends its time on the program under test.
constexpr auto pollPause = std::chrono::microseconds(250);

unsigned long pixelAt(Display* display, int x, int y) {
    XImage* image = XGetImage(display, DefaultRootWindow(display), x, y, 1, 1, AllPlanes, ZPixmap);
    if (!image)
        return ~0ul;
    const unsigned long pixel = XGetPixel(image, 0, 0);
    XDestroyImage(image);
    return pixel;
}

// Milliseconds from the press of `key` to a change of the pixel at (x, y), or -1.
double timePress(Display* display, KeyCode key, int x, int y) {
    const unsigned long before = pixelAt(display, x, y);
    const auto pressed = Clock::now();
    XTestFakeKeyEvent(display, key, True, CurrentTime);
    XFlush(display);
    double ms = -1;
    while (Clock::now() - pressed < giveUp) {
        if (pixelAt(display, x, y) != before) {
            ms = std::chrono::duration<double, std::milli>(Clock::now() - pressed).count();
            break;
        }
        std::this_thread::sleep_for(pollPause);
    }
    XTestFakeKeyEvent(display, key, False, CurrentTime);
    XFlush(display);
    return ms;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 4 || argc > 5) {
        std::fputs("usage: key_latency X Y PRESSES [KEYSYM]\n", stderr);
        return 2;
    }
    const int x = std::atoi(argv[1]);
    const int y = std::atoi(argv[2]);
    const int presses = std::atoi(argv[3]);
    const char* keyName = argc == 5 ? argv[4] : "Right";
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fputs("key_latency: cannot open the display\n", stderr);
        return 1;
    }
    int event = 0, error = 0, major = 0, minor = 0;
    const KeySym sym = XStringToKeysym(keyName);
    if (!XTestQueryExtension(display, &event, &error, &major, &minor) || sym == NoSymbol) {
        std::fputs("key_latency: no XTest extension, or no such key\n", stderr);
        return 1;
    }
    const KeyCode key = XKeysymToKeycode(display, sym);
    // Presses land at random moments of the program's frame and drain cycles.
    std::mt19937 random(12345);
    std::uniform_int_distribution<int> gap(150, 250);
    for (int i = 0; i < presses; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(gap(random)));
        const double ms = timePress(display, key, x, y);
        if (ms < 0)
            std::puts("lost");
        else
            std::printf("%.2f\n", ms);
        std::fflush(stdout);
    }
    XCloseDisplay(display);
    return 0;
}
