#include "desktop.h"

#include "scratch_files.h"

#include <SDL.h>
#include <SDL_image.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <wayland-client.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstddef>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <map>
#include <poll.h>
#include <spawn.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <utility>

extern char** environ;

namespace e2e {

void sleepMs(int ms) {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

namespace {

// Collects the wait status of `pid` once it has ended; false if it is still running after
// `timeoutMs`.
bool reap(pid_t pid, int& status, int timeoutMs) {
    for (int waited = 0;; waited += 10) {
        if (waitpid(pid, &status, WNOHANG) == pid)
            return true;
        if (waited >= timeoutMs)
            return false;
        sleepMs(10);
    }
}

// Run in a child between fork and exec: the kernel sends it `signal` when the test's process
// ends, however it ends (a crash, exit(), or the SIGKILL of CTest's timeout), so nothing the
// test started outlives it. The signal follows the death of the forking thread, which is the
// test's own thread here.
void endWithParent(pid_t parent, int signal) {
    prctl(PR_SET_PDEATHSIG, signal);
    if (getppid() != parent)
        _exit(125);
}

void closeFd(int& fd) {
    if (fd >= 0)
        close(fd);
    fd = -1;
}

std::string tail(const std::string& text) {
    constexpr std::size_t shown = 2000;
    return text.size() <= shown ? text : "..." + text.substr(text.size() - shown);
}

} // namespace

Process::Process(Process&& other) noexcept
    : pid(std::exchange(other.pid, -1)), outFd(std::exchange(other.outFd, -1)),
      errFd(std::exchange(other.errFd, -1)), out(std::move(other.out)), err(std::move(other.err)),
      status(other.status) {}

Process& Process::operator=(Process&& other) noexcept {
    if (this != &other) {
        const Process replaced(std::move(*this));
        pid = std::exchange(other.pid, -1);
        outFd = std::exchange(other.outFd, -1);
        errFd = std::exchange(other.errFd, -1);
        out = std::move(other.out);
        err = std::move(other.err);
        status = other.status;
    }
    return *this;
}

Process::~Process() {
    if (pid > 0) {
        kill(pid, SIGKILL);
        int ended = 0;
        reap(pid, ended, 5000);
    }
    closeFd(outFd);
    closeFd(errFd);
}

static bool onPath(const std::string& tool) {
    const char* path = std::getenv("PATH");
    std::string dirs = path ? path : "/usr/bin:/bin";
    size_t start = 0;
    while (start <= dirs.size()) {
        size_t end = dirs.find(':', start);
        if (end == std::string::npos)
            end = dirs.size();
        if (access((dirs.substr(start, end - start) + "/" + tool).c_str(), X_OK) == 0)
            return true;
        start = end + 1;
    }
    return false;
}

static std::vector<char*> cStrings(std::vector<std::string>& strings) {
    std::vector<char*> out;
    for (auto& s : strings)
        out.push_back(s.data());
    out.push_back(nullptr);
    return out;
}

Process spawn(const std::vector<std::string>& argv, const std::string& display,
              const std::string& cwd, const std::vector<std::string>& env) {
    int out[2], err[2];
    if (pipe2(out, O_CLOEXEC) != 0 || pipe2(err, O_CLOEXEC) != 0)
        return {};
    std::vector<std::string> envStrings;
    for (char** e = environ; *e; ++e) {
        std::string entry = *e;
        if (entry.rfind("DISPLAY=", 0) != 0 && entry.rfind("SDL_VIDEODRIVER=", 0) != 0)
            envStrings.push_back(entry);
    }
    envStrings.push_back("DISPLAY=" + display);
    envStrings.insert(envStrings.end(), env.begin(), env.end());
    std::vector<std::string> args = argv;
    // Made before the fork: the child of a process with threads may not allocate.
    const auto a = cStrings(args);
    const auto e = cStrings(envStrings);
    const pid_t parent = getpid();

    Process p;
    pid_t pid = fork();
    if (pid == 0) {
        endWithParent(parent, SIGKILL);
        dup2(out[1], STDOUT_FILENO);
        dup2(err[1], STDERR_FILENO);
        if (!cwd.empty() && chdir(cwd.c_str()) != 0)
            _exit(126);
        execve(a[0], a.data(), e.data());
        _exit(127);
    }
    close(out[1]);
    close(err[1]);
    fcntl(out[0], F_SETFL, O_NONBLOCK);
    fcntl(err[0], F_SETFL, O_NONBLOCK);
    p.pid = pid;
    p.outFd = out[0];
    p.errFd = err[0];
    return p;
}

static void readAvailable(int fd, std::string& into) {
    char buf[65536];
    for (;;) {
        ssize_t n = read(fd, buf, sizeof buf);
        if (n <= 0)
            return;
        into.append(buf, static_cast<size_t>(n));
    }
}

void drain(Process& p) {
    if (p.outFd >= 0)
        readAvailable(p.outFd, p.out);
    if (p.errFd >= 0)
        readAvailable(p.errFd, p.err);
}

::testing::AssertionResult waitForOutput(Process& p, const std::string& needle, int timeoutMs) {
    for (int waited = 0;; waited += 10) {
        drain(p);
        if (p.out.find(needle) != std::string::npos)
            return ::testing::AssertionSuccess();
        if (waited >= timeoutMs)
            return ::testing::AssertionFailure()
                   << "\"" << needle << "\" is not on standard output after " << timeoutMs
                   << " ms; it holds \"" << tail(p.out) << "\"";
        sleepMs(10);
    }
}

// The signal mask named `field` ("SigBlk", "SigCgt") in /proc/PID/status, or 0 if unreadable.
static std::uint64_t signalMask(pid_t pid, const std::string& field) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(field + ":", 0) == 0)
            return std::stoull(line.substr(field.size() + 1), nullptr, 16);
    return 0;
}

::testing::AssertionResult waitUntilCatching(const Process& p, int signal, int timeoutMs) {
    const std::uint64_t bit = std::uint64_t{1} << (signal - 1);
    for (int waited = 0;; waited += 10) {
        if ((signalMask(p.pid, "SigCgt") & bit) != 0 && (signalMask(p.pid, "SigBlk") & bit) == 0)
            return ::testing::AssertionSuccess();
        if (waited >= timeoutMs)
            return ::testing::AssertionFailure() << "the program does not catch signal " << signal
                                                 << " after " << timeoutMs << " ms";
        sleepMs(10);
    }
}

::testing::AssertionResult waitForExit(Process& p, int timeoutMs) {
    if (p.pid < 0)
        return ::testing::AssertionSuccess();
    for (int waited = 0;; waited += 10) {
        drain(p);
        int status = 0;
        if (waitpid(p.pid, &status, WNOHANG) == p.pid) {
            drain(p);
            p.status = status;
            p.pid = -1;
            return ::testing::AssertionSuccess();
        }
        if (waited >= timeoutMs) {
            const pid_t pid = p.pid;
            kill(pid, SIGKILL);
            const bool killed = reap(pid, status, 5000);
            drain(p);
            if (killed) {
                p.status = status;
                p.pid = -1;
            }
            return ::testing::AssertionFailure()
                   << "process " << pid << " is still running after " << timeoutMs << " ms, "
                   << (killed ? "killed" : "and SIGKILL did not end it either")
                   << "; standard error: \"" << tail(p.err) << "\"";
        }
        sleepMs(10);
    }
}

Process runToEnd(const std::vector<std::string>& argv, const std::string& cwd, int timeoutMs) {
    Process p = spawn(argv, "", cwd);
    std::string command;
    for (const std::string& word : argv)
        command += (command.empty() ? "" : " ") + word;
    EXPECT_TRUE(waitForExit(p, timeoutMs)) << command;
    return p;
}

int exitCode(const Process& p) {
    return p.pid < 0 && p.status >= 0 && WIFEXITED(p.status) ? WEXITSTATUS(p.status) : -1;
}

void sendSignal(const Process& p, int signal) {
    if (p.pid > 0)
        kill(p.pid, signal);
}

bool Image::savePng(const std::string& path) const {
    SDL_Surface* s =
        SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint32_t*>(pixels.data()), width, height,
                                           32, width * 4, SDL_PIXELFORMAT_XRGB8888);
    if (!s)
        return false;
    bool ok = IMG_SavePNG(s, path.c_str()) == 0;
    SDL_FreeSurface(s);
    return ok;
}

namespace {

// Requests from this serial on name windows that may have just gone, which is expected: in a
// search of the window tree, a window that ends between being listed and being read, and a
// close request to a window its program has just replaced; 0 outside these.
unsigned long searchFrom = 0;

// What waitForWindow saw of each window it returned, for closeWindow: the window may be gone
// when the request is sent, and its successor is then found by the same title.
struct Shown {
    std::string title;
    long pid = 0; // of the program that made it, from _NET_WM_PID; 0 if it does not say
};
std::map<unsigned long, Shown> shownWindows;

// Fails the running test with what went wrong, where Xlib's own handler would end the process
// and leave the rest of the test, its teardown included, undone.
int failTestOnXError(::Display* d, XErrorEvent* e) {
    // A window that has gone is BadWindow to most requests, and BadDrawable to GetGeometry.
    const bool gone = e->error_code == BadWindow || e->error_code == BadDrawable;
    if (searchFrom != 0 && e->serial >= searchFrom && gone)
        return 0;
    char error[256];
    XGetErrorText(d, e->error_code, error, sizeof error);
    const std::string code = std::to_string(e->request_code);
    char request[256];
    XGetErrorDatabaseText(d, "XRequest", code.c_str(), code.c_str(), request, sizeof request);
    ADD_FAILURE() << "X error " << error << " (code " << static_cast<int>(e->error_code)
                  << ") from request " << request << " (" << code << "."
                  << static_cast<int>(e->minor_code) << ") on resource 0x" << std::hex
                  << e->resourceid;
    return 0;
}

XErrorHandler replacedHandler = nullptr;

// Reads the display number that Xvfb writes once it is ready; empty if it has not after the
// timeout or if it ended first.
std::string readDisplayNumber(int fd, int timeoutMs) {
    std::string number;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        pollfd ready{fd, POLLIN, 0};
        char c = 0;
        if (left.count() <= 0 || poll(&ready, 1, static_cast<int>(left.count())) <= 0 ||
            read(fd, &c, 1) != 1)
            return {};
        if (c == '\n')
            return number;
        number += c;
    }
}

} // namespace

void DesktopTest::startDisplay(int width, int height) {
    if (!onPath("Xvfb") || !onPath("xdotool"))
        GTEST_SKIP() << "Xvfb or xdotool is not installed";
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const std::string fd = std::to_string(fds[1]);
    const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
    const pid_t parent = getpid();
    pid_t pid = fork();
    if (pid == 0) {
        // SIGTERM, on which Xvfb removes its lock file and socket.
        endWithParent(parent, SIGTERM);
        close(fds[0]);
        int devnull = open("/dev/null", O_WRONLY);
        dup2(devnull, STDOUT_FILENO);
        dup2(devnull, STDERR_FILENO);
        execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen.c_str(),
               "-nolisten", "tcp", "-noreset", static_cast<char*>(nullptr));
        _exit(127);
    }
    close(fds[1]);
    xvfb.pid = pid;
    constexpr int startTimeoutMs = 60000;
    const std::string number = readDisplayNumber(fds[0], startTimeoutMs);
    close(fds[0]);
    ASSERT_FALSE(number.empty()) << "Xvfb gave no display number within " << startTimeoutMs
                                 << " ms";
    displayName = ":" + number;
    xdisplay = XOpenDisplay(displayName.c_str());
    ASSERT_NE(xdisplay, nullptr) << "cannot open " << displayName;
    replacedHandler = XSetErrorHandler(failTestOnXError);
}

void DesktopTest::stopDisplay() {
    if (xdisplay) {
        XCloseDisplay(static_cast<::Display*>(xdisplay));
        XSetErrorHandler(replacedHandler);
        xdisplay = nullptr;
    }
    // On SIGTERM Xvfb removes its lock file and socket, which a busy machine may take long to
    // let it do; a display slow to go says nothing of the program under test, so it is then
    // killed (by the Process it is handed to), and a later Xvfb takes over the stale lock.
    if (xvfb.pid > 0) {
        kill(xvfb.pid, SIGTERM);
        constexpr int stopTimeoutMs = 10000;
        int status = 0;
        if (reap(xvfb.pid, status, stopTimeoutMs))
            xvfb.pid = -1;
    }
    xvfb = Process();
    shownWindows.clear();
}

void DesktopTest::TearDown() {
    children.clear();
    stopDisplay();
}

DesktopTest::~DesktopTest() {
    children.clear();
    stopDisplay();
}

Process& DesktopTest::track(Process p) {
    return children.emplace_back(std::move(p));
}

static unsigned long findWindow(::Display* d, Window w, const std::string& title) {
    XTextProperty prop;
    if (XGetWMName(d, w, &prop) && prop.value) {
        std::string n(reinterpret_cast<char*>(prop.value), prop.nitems);
        XFree(prop.value);
        XWindowAttributes attrs;
        if (n == title && XGetWindowAttributes(d, w, &attrs) && attrs.map_state == IsViewable)
            return w;
    }
    Window root, parent, *kids = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(d, w, &root, &parent, &kids, &count))
        return 0;
    unsigned long found = 0;
    for (unsigned int i = 0; i < count && !found; ++i)
        found = findWindow(d, kids[i], title);
    if (kids)
        XFree(kids);
    return found;
}

// The process that made window `w`, as it says in _NET_WM_PID (SDL's windows do); 0 if it
// does not say or has gone.
static long programOf(::Display* d, Window w) {
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* value = nullptr;
    const unsigned long from = searchFrom;
    searchFrom = NextRequest(d);
    const bool read =
        XGetWindowProperty(d, w, XInternAtom(d, "_NET_WM_PID", False), 0, 1, False, XA_CARDINAL,
                           &type, &format, &count, &after, &value) == Success;
    searchFrom = from;
    long pid = 0;
    if (read && value && type == XA_CARDINAL && format == 32 && count == 1)
        pid = *reinterpret_cast<long*>(value);
    if (value)
        XFree(value);
    return pid;
}

unsigned long DesktopTest::waitForWindow(const std::string& title, int timeoutMs) {
    auto* d = static_cast<::Display*>(xdisplay);
    for (int waited = 0;; waited += 20) {
        searchFrom = NextRequest(d);
        const unsigned long w = findWindow(d, DefaultRootWindow(d), title);
        searchFrom = 0;
        if (w) {
            shownWindows[w] = {title, programOf(d, w)};
            return w;
        }
        if (waited >= timeoutMs) {
            ADD_FAILURE() << "no window titled \"" << title << "\" is shown on " << displayName
                          << " after " << timeoutMs << " ms";
            return 0;
        }
        sleepMs(20);
    }
}

bool DesktopTest::xdotool(const std::vector<std::string>& args) {
    std::vector<std::string> argv = {"/usr/bin/xdotool"};
    argv.insert(argv.end(), args.begin(), args.end());
    Process p = spawn(argv, displayName);
    return waitForExit(p, 10000) && exitCode(p) == 0;
}

namespace {

void collectWindows(::Display* d, Window w, const std::string& title,
                    std::vector<unsigned long>& found) {
    XTextProperty prop;
    if (XGetWMName(d, w, &prop) && prop.value) {
        std::string n(reinterpret_cast<char*>(prop.value), prop.nitems);
        XFree(prop.value);
        XWindowAttributes attrs;
        if (n == title && XGetWindowAttributes(d, w, &attrs) && attrs.map_state == IsViewable)
            found.push_back(w);
    }
    Window root, parent, *kids = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(d, w, &root, &parent, &kids, &count))
        return;
    for (unsigned int i = 0; i < count; ++i)
        collectWindows(d, kids[i], title, found);
    if (kids)
        XFree(kids);
}

// True while process `pid` runs: neither gone nor a zombie waiting to be collected.
bool runs(long pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (pid <= 0 || !std::getline(stat, line))
        return false;
    const auto state = line.rfind(") ");
    return state != std::string::npos && line.compare(state + 2, 1, "Z") != 0;
}

// Whether `w` is mapped and its program listens on it: it selects events there, as SDL does
// before it maps a window, so that a request sent now is read.
bool readyForRequests(::Display* d, Window w) {
    XWindowAttributes attrs;
    searchFrom = NextRequest(d);
    const bool there = XGetWindowAttributes(d, w, &attrs) != 0;
    searchFrom = 0;
    return there && attrs.map_state == IsViewable && attrs.all_event_masks != 0;
}

// Sends WM_DELETE_WINDOW to `w`, waiting for the server to have handled it, so that an error
// fails the test from here; a window that has gone in the meantime is no error.
void sendCloseRequest(::Display* d, Window w) {
    XEvent ev{};
    ev.xclient.type = ClientMessage;
    ev.xclient.window = w;
    ev.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
    ev.xclient.format = 32;
    ev.xclient.data.l[0] = static_cast<long>(XInternAtom(d, "WM_DELETE_WINDOW", False));
    ev.xclient.data.l[1] = CurrentTime;
    searchFrom = NextRequest(d);
    XSendEvent(d, w, False, NoEventMask, &ev);
    XSync(d, False);
    searchFrom = 0;
}

// The window that shows `shown`'s program now: `w` while it is there and listening, else
// another window of the same title and program that is (one SDL made in its place); 0 while
// there is none.
Window currentWindow(::Display* d, Window w, Shown& shown) {
    if (readyForRequests(d, w))
        return w;
    if (shown.title.empty())
        return 0;
    std::vector<unsigned long> titled;
    searchFrom = NextRequest(d);
    collectWindows(d, DefaultRootWindow(d), shown.title, titled);
    searchFrom = 0;
    for (const unsigned long next : titled) {
        const long pid = programOf(d, next);
        if ((shown.pid == 0 || pid == shown.pid) && readyForRequests(d, next)) {
            shown.pid = pid;
            return next;
        }
    }
    return 0;
}

// Whether the program of `shown` is known to have ended.
bool ended(const Shown& shown) {
    return shown.pid != 0 && !runs(shown.pid);
}

} // namespace

// Window 0 is refused here: to the server it means the window under the pointer, which would
// be asked to close in its place. A request can be lost: SDL makes its window anew when its
// renderer needs another kind of window (a GL one), dropping what came for the first, and the
// window a test found may be going, or its successor not yet mapped. So the request goes to the
// program's window of the moment, and again, less and less often, until the program ends (as a
// user would click the close button again), or the deadline passes. A request that follows one
// the program has taken is harmless: it comes after the quit event that ends its loop.
void DesktopTest::closeWindow(unsigned long window) {
    if (window == 0) {
        ADD_FAILURE() << "no window to close (window 0)";
        return;
    }
    auto* d = static_cast<::Display*>(xdisplay);
    const auto found = shownWindows.find(window);
    Shown shown = found != shownWindows.end() ? found->second : Shown{};
    if (shown.pid == 0)
        shown.pid = programOf(d, window);
    // Without its program's id, a window gone for this long with no successor has answered:
    // SDL's successor is there within milliseconds.
    constexpr int successorMs = 2000;
    constexpr int deadlineMs = 20000;
    int answerMs = 200;
    for (int waited = 0, absent = 0; waited < deadlineMs && !ended(shown);) {
        const Window now = currentWindow(d, window, shown);
        if (now == 0) {
            if (shown.pid == 0 && absent >= successorMs)
                return;
            sleepMs(20);
            waited += 20;
            absent += 20;
            continue;
        }
        absent = 0;
        window = now;
        sendCloseRequest(d, window);
        for (int w = 0; w < answerMs && !ended(shown) && readyForRequests(d, window); w += 20) {
            sleepMs(20);
            waited += 20;
        }
        answerMs = std::min(2 * answerMs, 3200);
    }
}

std::vector<unsigned long> DesktopTest::windowsTitled(const std::string& title) {
    auto* d = static_cast<::Display*>(xdisplay);
    std::vector<unsigned long> found;
    searchFrom = NextRequest(d);
    collectWindows(d, DefaultRootWindow(d), title, found);
    searchFrom = 0;
    return found;
}

void DesktopTest::startWindowManager() {
    if (!onPath("evilwm"))
        GTEST_SKIP() << "evilwm is not installed";
    // evilwm's own default font is not among Xvfb's; "fixed" always is.
    Process& wm = track(spawn({"/usr/bin/env", "evilwm", "-fn", "fixed"}, displayName));
    // A window manager is in place once it holds the root window's substructure redirection,
    // which only one client may hold: asking for it fails from then on.
    auto* d = static_cast<::Display*>(xdisplay);
    for (int waited = 0;; waited += 20) {
        XWindowAttributes attrs;
        XGetWindowAttributes(d, DefaultRootWindow(d), &attrs);
        if ((attrs.all_event_masks & SubstructureRedirectMask) != 0)
            return;
        drain(wm);
        ASSERT_LT(waited, 10000) << "evilwm did not take the display: " << wm.err;
        sleepMs(20);
    }
}

Weston::~Weston() {
    process = Process();
    if (!runtimeDir.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(runtimeDir, ignored);
    }
}

namespace {

// Whether the compositor at `socketPath` answers a client's first round trip within
// `timeoutMs`.
bool answersClients(const std::string& socketPath, int timeoutMs) {
    wl_display* display = wl_display_connect(socketPath.c_str());
    if (display == nullptr)
        return false;
    bool answered = false;
    static const wl_callback_listener listener = {
        [](void* data, wl_callback*, uint32_t) { *static_cast<bool*>(data) = true; }};
    wl_callback* sync = wl_display_sync(display);
    wl_callback_add_listener(sync, &listener, &answered);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!answered && std::chrono::steady_clock::now() < deadline) {
        while (wl_display_prepare_read(display) != 0)
            wl_display_dispatch_pending(display);
        wl_display_flush(display);
        pollfd fd{wl_display_get_fd(display), POLLIN, 0};
        if (poll(&fd, 1, 50) > 0) {
            if (wl_display_read_events(display) != 0)
                break;
        } else {
            wl_display_cancel_read(display);
        }
        wl_display_dispatch_pending(display);
    }
    wl_callback_destroy(sync);
    wl_display_disconnect(display);
    return answered;
}

} // namespace

void DesktopTest::startWeston(Weston& weston, int width, int height) {
    if (!onPath("weston"))
        GTEST_SKIP() << "weston is not installed";
    // Made 0700, as Wayland asks of a runtime folder.
    weston.runtimeDir = scratch::makeDir("gol-weston").string();
    ASSERT_FALSE(weston.runtimeDir.empty());
    weston.socket = "wayland-gol";
    // Its log goes to a file, where it cannot fill a pipe that nobody reads and stop it.
    weston.process = spawn({"/usr/bin/env", "weston", "--backend=x11-backend.so", "--use-pixman",
                            "--socket=" + weston.socket, "--width=" + std::to_string(width),
                            "--height=" + std::to_string(height), "--idle-time=0",
                            "--log=" + weston.runtimeDir + "/weston.log"},
                           displayName, "", {"XDG_RUNTIME_DIR=" + weston.runtimeDir});
    const std::string socketPath = weston.runtimeDir + "/" + weston.socket;
    for (int waited = 0; access(socketPath.c_str(), F_OK) != 0; waited += 20) {
        ASSERT_LT(waited, 30000) << "Weston made no socket; its log: "
                                 << tail(scratch::readFile(weston.runtimeDir + "/weston.log"));
        sleepMs(20);
    }
    // Its output window names itself in _NET_WM_NAME alone; its class is always the same.
    auto* d = static_cast<::Display*>(xdisplay);
    for (int waited = 0; weston.window == 0; waited += 20) {
        ASSERT_LT(waited, 30000) << "Weston shows no output window; its log: "
                                 << tail(scratch::readFile(weston.runtimeDir + "/weston.log"));
        sleepMs(20);
        searchFrom = NextRequest(d);
        Window root, parent, *kids = nullptr;
        unsigned int count = 0;
        if (XQueryTree(d, DefaultRootWindow(d), &root, &parent, &kids, &count)) {
            for (unsigned int i = 0; i < count && weston.window == 0; ++i) {
                XClassHint hint{};
                XWindowAttributes attrs;
                if (XGetClassHint(d, kids[i], &hint)) {
                    if (std::string(hint.res_class) == "Weston Compositor" &&
                        XGetWindowAttributes(d, kids[i], &attrs) && attrs.map_state == IsViewable)
                        weston.window = kids[i];
                    XFree(hint.res_name);
                    XFree(hint.res_class);
                }
            }
            XFree(kids);
        }
        searchFrom = 0;
    }
    // Weston maps its output window before it serves clients, and its first frames come
    // after: on a starved machine a program started then would wait seconds on Weston, which
    // its own check for a display that never answers would take for a dead one.
    ASSERT_TRUE(answersClients(socketPath, 30000))
        << "Weston answers no client; its log: "
        << tail(scratch::readFile(weston.runtimeDir + "/weston.log"));
}

Process& DesktopTest::spawnOnWayland(const Weston& weston, const std::vector<std::string>& argv,
                                     const std::string& cwd, const std::vector<std::string>& env) {
    std::vector<std::string> command = {"/usr/bin/env", "-u", "DISPLAY",
                                        "WAYLAND_DISPLAY=" + weston.socket,
                                        "XDG_RUNTIME_DIR=" + weston.runtimeDir};
    // libdecor's plugin, which draws the window's title bar, is unloaded before LeakSanitizer
    // looks, leaving the font caches it never frees without a library name that a suppression
    // could match; on Weston a sanitizer build checks everything but leaks.
    if (const char* asan = std::getenv("ASAN_OPTIONS"))
        command.push_back("ASAN_OPTIONS=" + std::string(asan) + ":detect_leaks=0");
    command.insert(command.end(), env.begin(), env.end());
    command.insert(command.end(), argv.begin(), argv.end());
    return track(spawn(command, displayName, cwd));
}

Image DesktopTest::screenshot() {
    auto* d = static_cast<::Display*>(xdisplay);
    Window root = DefaultRootWindow(d);
    XWindowAttributes attrs;
    XGetWindowAttributes(d, root, &attrs);
    Image shot;
    XImage* img = XGetImage(d, root, 0, 0, static_cast<unsigned>(attrs.width),
                            static_cast<unsigned>(attrs.height), AllPlanes, ZPixmap);
    if (!img)
        return shot;
    shot.width = attrs.width;
    shot.height = attrs.height;
    shot.pixels.resize(static_cast<size_t>(shot.width) * static_cast<size_t>(shot.height));
    for (int y = 0; y < shot.height; ++y)
        for (int x = 0; x < shot.width; ++x)
            shot.pixels[static_cast<size_t>(y) * static_cast<size_t>(shot.width) +
                        static_cast<size_t>(x)] =
                static_cast<std::uint32_t>(XGetPixel(img, x, y) & 0xFFFFFF);
    XDestroyImage(img);
    return shot;
}

std::string DesktopTest::keep(const Image& image, const std::string& name) {
    const char* dir = std::getenv("GOL_SCREENSHOT_DIR");
    std::filesystem::path folder = dir ? dir : "screenshots";
    std::filesystem::create_directories(folder);
    std::string path = (folder / (name + ".png")).string();
    image.savePng(path);
    return path;
}

bool displaySocketExists(int number) {
    const std::string path = "/tmp/.X11-unix/X" + std::to_string(number);
    if (std::filesystem::exists(path))
        return true;
    std::ifstream sockets("/proc/net/unix");
    std::string line;
    while (std::getline(sockets, line))
        if (line.size() > path.size() &&
            line.compare(line.size() - path.size() - 1, std::string::npos, "@" + path) == 0)
            return true;
    return false;
}

SilentDisplay::SilentDisplay() {
    for (int number = 900; number < 1000 && fd < 0; ++number) {
        fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (fd < 0)
            return;
        const std::string path = "/tmp/.X11-unix/X" + std::to_string(number);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        // The abstract name starts with a zero byte, left by the initialisation.
        path.copy(address.sun_path + 1, path.size());
        const auto length =
            static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + path.size());
        if (bind(fd, reinterpret_cast<const sockaddr*>(&address), length) == 0 &&
            listen(fd, 8) == 0) {
            name = ":" + std::to_string(number);
            return;
        }
        closeFd(fd);
    }
}

SilentDisplay::~SilentDisplay() {
    for (int& client : clients)
        closeFd(client);
    closeFd(fd);
}

bool SilentDisplay::awaitClient(int timeoutMs) {
    pollfd waiting{fd, POLLIN, 0};
    if (fd < 0 || poll(&waiting, 1, timeoutMs) != 1)
        return false;
    const int client = accept4(fd, nullptr, nullptr, SOCK_CLOEXEC);
    if (client >= 0)
        clients.push_back(client);
    return client >= 0;
}

} // namespace e2e
