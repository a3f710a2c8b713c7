// End-to-end harness: runs a program in a real window on a private Xvfb display and drives it
// the way a user would, with xdotool for keys and clicks and Xlib for screenshots and for the
// window manager's close request (Xvfb runs no window manager unless a test starts one, so
// nobody else would send it); a test may also nest a Wayland compositor in the display.
// Whatever way a test ends (a failed check, an early return, an exception, its process exiting
// or being killed), the display and every program it started are stopped, and an X request
// that goes wrong fails the test instead of ending its process.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <string>
#include <sys/types.h>
#include <vector>

namespace e2e {

// A running child process whose standard output and error are collected through pipes. It owns
// the child: a child still running when its Process goes away is killed, and the pipes closed.
struct Process {
    pid_t pid = -1;
    int outFd = -1;
    int errFd = -1;
    std::string out;
    std::string err;
    int status = -1; // wait status once the process has ended

    Process() = default;
    Process(Process&& other) noexcept;
    Process& operator=(Process&& other) noexcept;
    ~Process();
};

// A screenshot of the whole screen, one 0xRRGGBB value per pixel.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;
    std::uint32_t at(int x, int y) const {
        return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                      static_cast<std::size_t>(x)];
    }
    bool savePng(const std::string& path) const; // for the README and for failed runs
};

constexpr std::uint32_t rgb(int r, int g, int b) {
    return static_cast<std::uint32_t>((r << 16) | (g << 8) | b);
}

// Every timeout below counts the pauses between polls, so a wait lasts at least that long
// however slowly each poll runs (a screenshot of a large screen under a sanitizer).

// Starts a program with DISPLAY set to the test's display. `env` adds NAME=value entries.
// The program is killed should the test's process end first, however it ends.
Process spawn(const std::vector<std::string>& argv, const std::string& display,
              const std::string& cwd = "", const std::vector<std::string>& env = {});
// Reads whatever the child has written so far, without blocking.
void drain(Process& p);
// Waits until `needle` has appeared on the child's standard output, or time runs out; the
// result says what was awaited and what came instead.
::testing::AssertionResult waitForOutput(Process& p, const std::string& needle,
                                         int timeoutMs = 10000);
// Waits for the child to end, collecting its output; fails, saying so, if it is still running
// after the timeout (it is then killed).
::testing::AssertionResult waitForExit(Process& p, int timeoutMs = 10000);
// Runs a command to its end, with no display; its output is kept for the failure message. A
// command still running after the timeout fails the test, naming it, and is killed.
Process runToEnd(const std::vector<std::string>& argv, const std::string& cwd = "",
                 int timeoutMs = 60000);
int exitCode(const Process& p); // -1 unless the child exited normally
void sendSignal(const Process& p, int signal);
// Waits until the child's main thread catches `signal` with a handler and no longer blocks it:
// a program that holds its ending signals while it starts is then past its start-up, and the
// signal reaches its own handling.
::testing::AssertionResult waitUntilCatching(const Process& p, int signal, int timeoutMs = 10000);

// A Wayland compositor, Weston, nested in a test's display with its X11 back end, so that it
// has a seat: its output is an X window there, which screenshots show and xdotool drives.
// Programs reach it with DISPLAY unset. Going away, it stops Weston and removes its runtime
// folder.
struct Weston {
    Process process;
    std::string runtimeDir; // XDG_RUNTIME_DIR, which holds its socket
    std::string socket;     // WAYLAND_DISPLAY
    unsigned long window = 0;

    Weston() = default;
    Weston(const Weston&) = delete;
    Weston& operator=(const Weston&) = delete;
    ~Weston();
};

// Test fixture: each test gets its own Xvfb display of the given size. Tests are skipped,
// not passed, when Xvfb or xdotool is not installed.
class DesktopTest : public ::testing::Test {
  protected:
    ~DesktopTest() override;
    void startDisplay(int width, int height);
    // Stops every tracked program, then the display.
    void TearDown() override;

    // Returns the X window id of the first mapped window titled `title`; after the timeout, a
    // failure naming the title, and 0.
    unsigned long waitForWindow(const std::string& title, int timeoutMs = 10000);
    // Runs xdotool with the given arguments on this display; true on success.
    bool xdotool(const std::vector<std::string>& args);
    // Every mapped window titled `title`, with no wait.
    std::vector<unsigned long> windowsTitled(const std::string& title);
    // Starts a small window manager (evilwm) on this display, which frames and places windows
    // as a desktop's does; the test is skipped where it is not installed.
    void startWindowManager();
    // Starts Weston on this display with an output of `width` x `height` and waits until
    // clients can reach it and its output window is shown; the test is skipped where Weston is
    // not installed.
    void startWeston(Weston& weston, int width, int height);
    // Starts a program on `weston`'s Wayland display, with DISPLAY unset; tracked.
    Process& spawnOnWayland(const Weston& weston, const std::vector<std::string>& argv,
                            const std::string& cwd = "", const std::vector<std::string>& env = {});
    // Sends WM_DELETE_WINDOW, as a window manager's close button does, to the window's program
    // until it ends: again, less and less often, to whichever of its windows has the title then
    // (SDL may make its window anew), for at most 20 s.
    void closeWindow(unsigned long window);
    Image screenshot();
    // Polls screenshots until `pred` holds or the timeout passes; returns the last one.
    template <class Pred> Image waitForScreen(Pred pred, int timeoutMs = 10000);
    // Saves `image` under the test's output folder, named after the test.
    std::string keep(const Image& image, const std::string& name);
    // Owns `p`: it is killed at teardown if the test left it running. The reference stays
    // valid until teardown, whatever is tracked after it.
    Process& track(Process p);

    std::string displayName;
    void* xdisplay = nullptr;

  private:
    void stopDisplay();

    Process xvfb;
    std::deque<Process> children;
};

void sleepMs(int ms);

// A display that accepts connections and never answers, as a stopped or hung X server does: a
// listening socket in the abstract namespace, where Xlib looks first, whose connections are
// taken and never read. The socket closes with it.
// Whether display `number` has a socket where Xlib looks for one: a file in /tmp/.X11-unix or an
// abstract socket of the same name.
bool displaySocketExists(int number);

struct SilentDisplay {
    std::string name; // ":N"; empty when no socket could be made
    int fd = -1;

    SilentDisplay();
    ~SilentDisplay();
    SilentDisplay(const SilentDisplay&) = delete;
    SilentDisplay& operator=(const SilentDisplay&) = delete;
    // Waits until a client has connected, and keeps its connection open, unanswered.
    bool awaitClient(int timeoutMs = 10000);

  private:
    std::vector<int> clients;
};

template <class Pred> Image DesktopTest::waitForScreen(Pred pred, int timeoutMs) {
    Image shot;
    for (int waited = 0;; waited += 50) {
        shot = screenshot();
        if (pred(shot) || waited >= timeoutMs)
            return shot;
        sleepMs(50);
    }
}

} // namespace e2e
