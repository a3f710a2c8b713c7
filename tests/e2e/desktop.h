// End-to-end harness: runs a program in a real window on a private Xvfb display and drives it
// the way a user would, with xdotool for keys and clicks and Xlib for screenshots and for the
// window manager's close request (Xvfb runs no window manager, so nobody else would send it).
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <sys/types.h>
#include <vector>

namespace e2e {

// A running child process whose standard output and error are collected through pipes.
struct Process {
    pid_t pid = -1;
    int outFd = -1;
    int errFd = -1;
    std::string out;
    std::string err;
    int status = -1; // wait status once the process has ended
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

// Starts a program with DISPLAY set to the test's display. `env` adds NAME=value entries.
Process spawn(const std::vector<std::string>& argv, const std::string& display,
              const std::string& cwd = "", const std::vector<std::string>& env = {});
// Reads whatever the child has written so far, without blocking.
void drain(Process& p);
// Waits until `needle` has appeared on the child's standard output (true) or time runs out.
bool waitForOutput(Process& p, const std::string& needle, int timeoutMs = 10000);
// Waits for the child to end, collecting its output; false if it is still running after the
// timeout (it is then killed).
bool waitForExit(Process& p, int timeoutMs = 10000);
int exitCode(const Process& p); // -1 unless the child exited normally
void sendSignal(const Process& p, int signal);

// Test fixture: each test gets its own Xvfb display of the given size. Tests are skipped,
// not passed, when Xvfb or xdotool is not installed.
class DesktopTest : public ::testing::Test {
  protected:
    void startDisplay(int width, int height);
    void TearDown() override;

    // Returns the X window id of the first mapped window titled `title`, or 0 after the timeout.
    unsigned long waitForWindow(const std::string& title, int timeoutMs = 10000);
    // Runs xdotool with the given arguments on this display; true on success.
    bool xdotool(const std::vector<std::string>& args);
    // Sends WM_DELETE_WINDOW, as a window manager's close button does.
    void closeWindow(unsigned long window);
    Image screenshot();
    // Polls screenshots until `pred` holds or the timeout passes; returns the last one.
    template <class Pred> Image waitForScreen(Pred pred, int timeoutMs = 10000);
    // Saves `image` under the test's output folder, named after the test.
    std::string keep(const Image& image, const std::string& name);
    // Owns `p`: it is killed at teardown if the test left it running.
    Process& track(Process p);

    std::string displayName;
    void* xdisplay = nullptr;

  private:
    pid_t xvfbPid = -1;
    std::vector<Process> children;
};

void sleepMs(int ms);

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
