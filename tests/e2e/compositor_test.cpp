// The harness's window manager and Wayland compositor: each is in place once started, and
// Weston goes away with everything it made (its process, its output window, its runtime folder
// and socket) when the test lets go of it.
#include "desktop.h"

#include <X11/Xlib.h>
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>

namespace {

class Compositor : public e2e::DesktopTest {};

TEST_F(Compositor, WestonIsReachableThenLeavesNothingBehind) {
    startDisplay(640, 480);
    if (IsSkipped())
        return;
    pid_t pid = -1;
    std::string runtimeDir;
    {
        e2e::Weston weston;
        startWeston(weston, 400, 300);
        if (IsSkipped() || HasFatalFailure())
            return;
        pid = weston.process.pid;
        runtimeDir = weston.runtimeDir;
        EXPECT_TRUE(std::filesystem::exists(runtimeDir + "/" + weston.socket));
        XWindowAttributes attrs{};
        ASSERT_TRUE(XGetWindowAttributes(static_cast<Display*>(xdisplay), weston.window, &attrs));
        EXPECT_EQ(attrs.width, 400);
        EXPECT_EQ(attrs.height, 300);
    }
    EXPECT_NE(kill(pid, 0), 0) << "Weston still runs";
    EXPECT_FALSE(std::filesystem::exists(runtimeDir));
}

// A window the window manager frames is given a parent of its own: it is no longer a child of
// the root window.
TEST_F(Compositor, TheWindowManagerFramesWindows) {
    startDisplay(640, 480);
    if (IsSkipped())
        return;
    startWindowManager();
    if (IsSkipped() || HasFatalFailure())
        return;
    auto* d = static_cast<Display*>(xdisplay);
    const Window w = XCreateSimpleWindow(d, DefaultRootWindow(d), 10, 10, 100, 80, 0, 0, 0);
    XStoreName(d, w, "framed");
    XMapWindow(d, w);
    XSync(d, False);
    ASSERT_NE(waitForWindow("framed"), 0u);
    Window root = 0, parent = 0, *kids = nullptr;
    unsigned int count = 0;
    for (int waited = 0; waited < 5000; waited += 20) {
        ASSERT_TRUE(XQueryTree(d, w, &root, &parent, &kids, &count));
        if (kids)
            XFree(kids);
        if (parent != root)
            break;
        e2e::sleepMs(20);
    }
    EXPECT_NE(parent, root);
    EXPECT_EQ(windowsTitled("framed").size(), 1u);
    XDestroyWindow(d, w);
    XSync(d, False);
}

} // namespace
