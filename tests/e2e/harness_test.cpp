// The harness's own promises, each shown on a small case: an X request that goes wrong fails
// the test and the test goes on; a wait that times out fails with what it awaited; a tracked
// process stays reachable; and whichever way a test ends, its display and programs stop.
#include "desktop.h"
#include "scratch_files.h"

#include <X11/Xlib.h>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <sys/wait.h>

namespace {

class Harness : public e2e::DesktopTest {};

// A window that never came: the wait for it fails, closing it fails without sending anything
// (to the server, window 0 is the one under the pointer), and a request for its place on the
// screen is refused by the server, which fails the test without ending its process. The
// display still answers afterwards.
TEST_F(Harness, AMissingWindowFailsTheTestWhichGoesOn) {
    startDisplay(320, 240);
    if (IsSkipped())
        return;
    unsigned long window = 1;
    EXPECT_NONFATAL_FAILURE(window = waitForWindow("no such window", 200),
                            "no window titled \"no such window\"");
    EXPECT_EQ(window, 0u);
    EXPECT_NONFATAL_FAILURE(closeWindow(window), "no window to close (window 0)");
    auto* d = static_cast<Display*>(xdisplay);
    int x = 0, y = 0;
    Window child = 0;
    EXPECT_NONFATAL_FAILURE(
        XTranslateCoordinates(d, window, DefaultRootWindow(d), 0, 0, &x, &y, &child),
        "X error BadWindow (invalid Window parameter) (code 3) from request X_TranslateCoords "
        "(40.0) on resource 0x0");
    // A screen that never matches: the wait ends all the same.
    const e2e::Image shot = waitForScreen([](const e2e::Image&) { return false; }, 200);
    EXPECT_EQ(shot.width, 320);
    EXPECT_EQ(shot.height, 240);
}

// A program that makes its window anew, as SDL does when its renderer needs a GL window, is
// closed by the request sent to the window the test found: whether the request reached that
// window before it went, or found it gone, it goes on to the successor.
TEST_F(Harness, ACloseRequestFollowsAWindowMadeAnew) {
    startDisplay(320, 240);
    if (IsSkipped())
        return;
    for (const std::string replaced : {"on-request", "on-signal"}) {
        SCOPED_TRACE(replaced);
        e2e::Process& p = track(e2e::spawn({WINDOW_MADE_ANEW, replaced}, displayName));
        const unsigned long first = waitForWindow("made anew");
        ASSERT_NE(first, 0u) << p.err;
        if (replaced == "on-signal") {
            e2e::sendSignal(p, SIGUSR1);
            ASSERT_TRUE(e2e::waitForOutput(p, "first gone\n"));
        }
        closeWindow(first);
        ASSERT_TRUE(e2e::waitForExit(p));
        EXPECT_EQ(e2e::exitCode(p), 0) << p.err;
        EXPECT_EQ(p.out, "first gone\n");
    }
}

TEST_F(Harness, AWaitThatTimesOutSaysWhatItAwaited) {
    e2e::Process p = e2e::spawn({"/bin/sh", "-c", "echo something else; exec sleep 600"}, "");
    const auto output = e2e::waitForOutput(p, "never written", 200);
    EXPECT_FALSE(output);
    const std::string said = output.message();
    EXPECT_NE(said.find("\"never written\" is not on standard output after 200 ms"),
              std::string::npos)
        << said;
    EXPECT_NE(said.find("it holds \"something else\n\""), std::string::npos) << said;

    const auto exit = e2e::waitForExit(p, 200);
    EXPECT_FALSE(exit);
    EXPECT_NE(std::string(exit.message()).find("is still running after 200 ms, killed"),
              std::string::npos)
        << exit.message();
    ASSERT_TRUE(WIFSIGNALED(p.status)) << p.status;
    EXPECT_EQ(WTERMSIG(p.status), SIGKILL);
}

// The first reference is used after many more processes are tracked behind it.
TEST_F(Harness, ATrackedProcessStaysReachableWhateverIsTrackedAfterIt) {
    e2e::Process& first = track(e2e::spawn({"/bin/sh", "-c", "echo first; exec sleep 600"}, ""));
    for (int i = 0; i < 100; ++i)
        track(e2e::spawn({"/bin/true"}, ""));
    ASSERT_TRUE(e2e::waitForOutput(first, "first\n"));
    e2e::sendSignal(first, SIGTERM);
    ASSERT_TRUE(e2e::waitForExit(first));
    ASSERT_TRUE(WIFSIGNALED(first.status)) << first.status;
    EXPECT_EQ(WTERMSIG(first.status), SIGTERM);
}

// True once `pid` has ended: gone, or a zombie that only its new parent may still collect.
bool ended(const std::string& pid) {
    const std::string stat = scratch::readFile("/proc/" + pid + "/stat");
    const auto state = stat.rfind(") ");
    return stat.empty() || (state != std::string::npos && stat.substr(state + 2, 1) == "Z");
}

bool endsWithin(const std::string& pid, int timeoutMs) {
    for (int waited = 0; !ended(pid); waited += 20) {
        if (waited >= timeoutMs)
            return false;
        e2e::sleepMs(20);
    }
    return true;
}

// An Xvfb slower to stop than teardown waits for, as on a loaded machine, is killed, and the
// test does not fail for it: the program under test did no wrong. Here the harness's Xvfb is a
// script that lets SIGTERM pass it by, in front of the real one.
TEST_F(Harness, ADisplaySlowToStopIsKilledWithoutFailingTheTest) {
    const char* path = std::getenv("PATH");
    const std::string realPath = path ? path : "/usr/bin:/bin";
    const std::filesystem::path dir = scratch::makeDir("slow-xvfb");
    ASSERT_FALSE(dir.empty());
    scratch::writeFile(dir / "Xvfb",
                       "#!/bin/bash\ntrap '' TERM\nPATH='" + realPath + "' Xvfb \"$@\" &\nwait\n");
    std::filesystem::permissions(dir / "Xvfb", std::filesystem::perms::owner_all);
    struct RestoredPath {
        std::string path;
        ~RestoredPath() { setenv("PATH", path.c_str(), 1); }
    } restored{realPath};
    setenv("PATH", (dir.string() + ":" + realPath).c_str(), 1);
    startDisplay(320, 240);
    if (IsSkipped())
        return;
    std::istringstream script(scratch::readFile("/proc/thread-self/children"));
    std::string scriptPid, xvfbPid;
    ASSERT_TRUE(script >> scriptPid) << "the script is this thread's only child";
    std::istringstream real(
        scratch::readFile("/proc/" + scriptPid + "/task/" + scriptPid + "/children"));
    ASSERT_TRUE(real >> xvfbPid) << "the real Xvfb is the script's child";

    TearDown();
    EXPECT_FALSE(HasFailure());
    EXPECT_TRUE(endsWithin(scriptPid, 1000)) << "the script outlived its teardown";
    kill(std::stoi(xvfbPid), SIGTERM);
    EXPECT_TRUE(endsWithin(xvfbPid, 15000));
    std::filesystem::remove_all(dir);
}

TEST(HarnessEnding, WhicheverWayATestEndsItsDisplayAndProgramsStop) {
    const struct {
        const char* name;
        const char* end;
        bool (*asExpected)(int status);
    } endings[] = {
        {"a failed ASSERT", "assert", [](int s) { return WIFEXITED(s) && WEXITSTATUS(s) == 1; }},
        {"an exception", "throw", [](int s) { return WIFEXITED(s) && WEXITSTATUS(s) == 1; }},
        {"exit() from the test", "exit", [](int s) { return WIFEXITED(s) && WEXITSTATUS(s) == 3; }},
        {"SIGKILL, as CTest's timeout ends a test", "kill",
         [](int s) { return WIFSIGNALED(s) && WTERMSIG(s) == SIGKILL; }},
    };
    for (const auto& e : endings) {
        SCOPED_TRACE(e.name);
        e2e::Process test =
            e2e::spawn({HARNESS_CHILD}, "", "", {std::string("GOL_HARNESS_END=") + e.end});
        ASSERT_TRUE(e2e::waitForExit(test, 60000));
        if (test.out.find("[  SKIPPED ]") != std::string::npos)
            GTEST_SKIP() << "Xvfb or xdotool is not installed";
        EXPECT_TRUE(e.asExpected(test.status)) << test.status << "\n" << test.out << test.err;
        const auto line = test.out.find("children: ");
        ASSERT_NE(line, std::string::npos) << test.out;
        std::istringstream pids(test.out.substr(line + 10, test.out.find('\n', line) - line - 10));
        int count = 0;
        for (std::string pid; pids >> pid; ++count)
            EXPECT_TRUE(endsWithin(pid, 15000)) << "process " << pid << " outlived the test";
        EXPECT_EQ(count, 2) << "Xvfb and the program: " << test.out;
    }
}

} // namespace
