#include "desktop.h"

#include <SDL.h>
#include <SDL_image.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace e2e {

void sleepMs(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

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

    Process p;
    pid_t pid = fork();
    if (pid == 0) {
        dup2(out[1], STDOUT_FILENO);
        dup2(err[1], STDERR_FILENO);
        if (!cwd.empty() && chdir(cwd.c_str()) != 0)
            _exit(126);
        auto a = cStrings(args);
        auto e = cStrings(envStrings);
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

bool waitForOutput(Process& p, const std::string& needle, int timeoutMs) {
    for (int waited = 0;; waited += 10) {
        drain(p);
        if (p.out.find(needle) != std::string::npos)
            return true;
        if (waited >= timeoutMs)
            return false;
        sleepMs(10);
    }
}

bool waitForExit(Process& p, int timeoutMs) {
    if (p.pid < 0)
        return true;
    for (int waited = 0;; waited += 10) {
        drain(p);
        int status = 0;
        if (waitpid(p.pid, &status, WNOHANG) == p.pid) {
            drain(p);
            p.status = status;
            p.pid = -1;
            return true;
        }
        if (waited >= timeoutMs) {
            kill(p.pid, SIGKILL);
            waitpid(p.pid, &status, 0);
            drain(p);
            p.status = status;
            p.pid = -1;
            return false;
        }
        sleepMs(10);
    }
}

int exitCode(const Process& p) {
    return p.pid < 0 && p.status >= 0 && WIFEXITED(p.status) ? WEXITSTATUS(p.status) : -1;
}

void sendSignal(const Process& p, int signal) {
    if (p.pid > 0)
        kill(p.pid, signal);
}

bool Image::savePng(const std::string& path) const {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<std::uint32_t*>(pixels.data()), width, height, 32, width * 4,
        SDL_PIXELFORMAT_XRGB8888);
    if (!s)
        return false;
    bool ok = IMG_SavePNG(s, path.c_str()) == 0;
    SDL_FreeSurface(s);
    return ok;
}

void DesktopTest::startDisplay(int width, int height) {
    if (!onPath("Xvfb") || !onPath("xdotool"))
        GTEST_SKIP() << "Xvfb or xdotool is not installed";
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        std::string fd = std::to_string(fds[1]);
        std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
        int devnull = open("/dev/null", O_WRONLY);
        dup2(devnull, STDOUT_FILENO);
        dup2(devnull, STDERR_FILENO);
        execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen.c_str(),
               "-nolisten", "tcp", "-noreset", static_cast<char*>(nullptr));
        _exit(127);
    }
    close(fds[1]);
    xvfbPid = pid;
    std::string number;
    char c;
    while (read(fds[0], &c, 1) == 1 && c != '\n')
        number += c;
    close(fds[0]);
    ASSERT_FALSE(number.empty()) << "Xvfb did not start";
    displayName = ":" + number;
    xdisplay = XOpenDisplay(displayName.c_str());
    ASSERT_NE(xdisplay, nullptr) << "cannot open " << displayName;
}

void DesktopTest::TearDown() {
    for (auto& child : children) {
        if (child.pid > 0) {
            kill(child.pid, SIGKILL);
            waitForExit(child, 2000);
        }
        if (child.outFd >= 0)
            close(child.outFd);
        if (child.errFd >= 0)
            close(child.errFd);
    }
    if (xdisplay)
        XCloseDisplay(static_cast<::Display*>(xdisplay));
    if (xvfbPid > 0) {
        kill(xvfbPid, SIGTERM);
        waitpid(xvfbPid, nullptr, 0);
    }
}

Process& DesktopTest::track(Process p) {
    children.push_back(p);
    return children.back();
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

unsigned long DesktopTest::waitForWindow(const std::string& title, int timeoutMs) {
    auto* d = static_cast<::Display*>(xdisplay);
    for (int waited = 0;; waited += 20) {
        if (unsigned long w = findWindow(d, DefaultRootWindow(d), title))
            return w;
        if (waited >= timeoutMs)
            return 0;
        sleepMs(20);
    }
}

bool DesktopTest::xdotool(const std::vector<std::string>& args) {
    std::vector<std::string> argv = {"/usr/bin/xdotool"};
    argv.insert(argv.end(), args.begin(), args.end());
    Process p = spawn(argv, displayName);
    bool ended = waitForExit(p, 10000);
    close(p.outFd);
    close(p.errFd);
    return ended && exitCode(p) == 0;
}

void DesktopTest::closeWindow(unsigned long window) {
    auto* d = static_cast<::Display*>(xdisplay);
    XEvent ev{};
    ev.xclient.type = ClientMessage;
    ev.xclient.window = window;
    ev.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
    ev.xclient.format = 32;
    ev.xclient.data.l[0] = static_cast<long>(XInternAtom(d, "WM_DELETE_WINDOW", False));
    ev.xclient.data.l[1] = CurrentTime;
    XSendEvent(d, window, False, NoEventMask, &ev);
    XFlush(d);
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

} // namespace e2e
