// A test that starts a display and a program, names them, and then ends the way
// GOL_HARNESS_END asks: harness_test runs it and checks from outside that nothing it started
// outlives it, whichever way it ended.
#include "desktop.h"
#include "scratch_files.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <iostream>
#include <stdexcept>
#include <string>

namespace {

class Ending : public e2e::DesktopTest {};

TEST_F(Ending, AsAsked) {
    startDisplay(320, 240);
    if (IsSkipped())
        return;
    track(e2e::spawn({"/bin/sleep", "600"}, displayName));
    // Xvfb and the program, the only children of this thread.
    std::cout << "children: " << scratch::readFile("/proc/thread-self/children") << std::endl;
    const char* asked = std::getenv("GOL_HARNESS_END");
    const std::string end = asked ? asked : "";
    if (end == "assert") {
        ASSERT_TRUE(false) << "an early return";
    }
    if (end == "throw")
        throw std::runtime_error("an exception");
    if (end == "exit")
        std::exit(3);
    if (end == "kill")
        std::raise(SIGKILL);
}

} // namespace
