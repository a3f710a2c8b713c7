// A program whose window is made anew under the same title, as SDL makes its window again when
// its renderer needs a GL window: the first window is shown, then destroyed, and a second takes
// its place. A close request to the first is lost with it, as SDL drops the events of a window
// it no longer has; the program ends with status 0 when the second is asked to close.
// `window_made_anew on-request` replaces the first window once a close request reaches it;
// `window_made_anew on-signal` replaces it on SIGUSR1 and then writes "first gone".
// Harness tests run it to show that closeWindow() follows the window to its successor.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <unistd.h>

namespace {

constexpr char title[] = "made anew";

Window showWindow(Display* d, Atom deleteWindow) {
    const Window w = XCreateSimpleWindow(d, DefaultRootWindow(d), 0, 0, 200, 100, 0, 0, 0);
    XStoreName(d, w, title);
    XSetWMProtocols(d, w, &deleteWindow, 1);
    // Which process made the window, as SDL says it.
    const long pid = getpid();
    XChangeProperty(d, w, XInternAtom(d, "_NET_WM_PID", False), XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&pid), 1);
    XSelectInput(d, w, StructureNotifyMask);
    XMapWindow(d, w);
    for (XEvent e;;) {
        XNextEvent(d, &e);
        if (e.type == MapNotify && e.xmap.window == w)
            return w;
    }
}

// Waits for WM_DELETE_WINDOW on `w`, passing over everything else.
void awaitCloseRequest(Display* d, Window w, Atom deleteWindow) {
    for (XEvent e;;) {
        XNextEvent(d, &e);
        if (e.type == ClientMessage && e.xclient.window == w &&
            static_cast<Atom>(e.xclient.data.l[0]) == deleteWindow)
            return;
    }
}

} // namespace

int main(int argc, char** argv) {
    // However the test goes, this program does not outlive it by much.
    alarm(30);
    const bool onSignal = argc == 2 && std::strcmp(argv[1], "on-signal") == 0;
    sigset_t usr1;
    sigemptyset(&usr1);
    sigaddset(&usr1, SIGUSR1);
    sigprocmask(SIG_BLOCK, &usr1, nullptr);
    Display* d = XOpenDisplay(nullptr);
    if (!d)
        return 2;
    const Atom deleteWindow = XInternAtom(d, "WM_DELETE_WINDOW", False);

    const Window first = showWindow(d, deleteWindow);
    if (onSignal) {
        int signal = 0;
        sigwait(&usr1, &signal);
    } else {
        awaitCloseRequest(d, first, deleteWindow);
    }
    XDestroyWindow(d, first);
    XSync(d, False);
    std::puts("first gone");
    std::fflush(stdout);
    // SDL's successor comes within milliseconds; a tenth of a second is already long.
    const timespec pause{0, 100000000};
    nanosleep(&pause, nullptr);

    const Window second = showWindow(d, deleteWindow);
    awaitCloseRequest(d, second, deleteWindow);
    XCloseDisplay(d);
    return 0;
}
