// Saves asked for in a burst, as a held s asks for them, handed to the game handler as real
// SDL events: presses with nothing between them that changes the map are answered by one write
// of map.txt, every press still gets its line, and each write holds the map its presses saw.
#include "gest_event.h"
#include "picture.h"
#include "render.h"
#include "run_state.h"
#include "scratch_files.h"
#include "sdl_events.h"
#include "texts.h"
#include "utility.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <filesystem>
#include <string>
#include <sys/inotify.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Counts the times a new file took the name map.txt in `dir`: each write of the map does so
// once, by a rename, where map.txt is a plain file of the user's own.
class WriteCounter {
  public:
    explicit WriteCounter(const fs::path& dir)
        : fd(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)),
          watch(inotify_add_watch(fd, dir.c_str(), IN_MOVED_TO | IN_CREATE)) {}
    WriteCounter(const WriteCounter&) = delete;
    WriteCounter& operator=(const WriteCounter&) = delete;
    ~WriteCounter() { close(fd); }
    bool watching() const { return fd >= 0 && watch >= 0; }
    // The writes since the last call. The kernel queues its events before the call that made
    // them returns, so none are still on their way.
    int writes() {
        alignas(inotify_event) char buffer[64 * (sizeof(inotify_event) + NAME_MAX + 1)];
        int count = 0;
        ssize_t n;
        while ((n = read(fd, buffer, sizeof buffer)) > 0)
            for (ssize_t at = 0; at < n;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
                if (event->len > 0 && std::string(event->name) == texts::mapFile)
                    ++count;
                at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            }
        return count;
    }

  private:
    int fd;
    int watch;
};

class SaveBurst : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { ASSERT_EQ(SDL_Init(SDL_INIT_EVENTS), 0) << SDL_GetError(); }
    void SetUp() override {
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        ScreenDimension.w = 1920;
        ScreenDimension.h = 1080;
        running = 1;
        game_state = 1;
        stable = 0;
        home = fs::current_path();
        dir = scratch::makeDir("torus-burst");
        ASSERT_FALSE(dir.empty());
        fs::current_path(dir);
    }
    void TearDown() override {
        fs::current_path(home);
        fs::remove_all(dir);
    }
    fs::path home, dir;
};

// A blinker in a 5 x 5 map, lying and standing: one generation turns one into the other. On
// a 1920 x 1080 screen a cell is 216 pixels wide and the grid starts at x = 420.
const Picture lying{".....", ".....", ".OOO.", ".....", "....."};
const Picture standing{".....", "..O..", "..O..", "..O..", "....."};
const Picture lyingAndCorner{"O....", ".....", ".OOO.", ".....", "....."};
const SDL_Event cornerClick = buttonDown(420 + 100, 100);

std::vector<SDL_Event> repeated(SDL_Event event, int times) {
    return std::vector<SDL_Event>(static_cast<size_t>(times), event);
}

std::vector<SDL_Event> operator+(std::vector<SDL_Event> a, const std::vector<SDL_Event>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

TEST_F(SaveBurst, PressesWithNothingBetweenThemAreOneWrite) {
    const SDL_Event s = keyDown(SDLK_s), right = keyDown(SDLK_RIGHT), x = keyDown(SDLK_x);
    const struct {
        const char* name;
        std::vector<SDL_Event> events;
        int writes;
        int savedLines;
        Picture saved;
        bool stillRunning;
    } cases[] = {
        {"100 presses, then x", repeated(s, 100) + std::vector{x}, 1, 100, lying, false},
        {"50 presses, then the window closed", repeated(s, 50) + std::vector{quitEvent()}, 1, 50,
         lying, false},
        {"a press, then a generation", {s, right}, 1, 1, lying, true},
        {"a press, then a click on a cell", {s, cornerClick}, 1, 1, lying, true},
        {"3 presses, a generation, 3 presses", repeated(s, 3) + std::vector{right} + repeated(s, 3),
         2, 6, standing, true},
        {"a click, then 20 presses", std::vector{cornerClick} + repeated(s, 20), 1, 20,
         lyingAndCorner, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        running = 1;
        scratch::writeFile(texts::mapFile, "earlier map\n");
        loadPicture(lying);
        WriteCounter counter(dir);
        ASSERT_TRUE(counter.watching()) << std::strerror(errno);
        for (const SDL_Event& event : c.events)
            pushEvent(event);
        testing::internal::CaptureStdout();
        gestGame();
        const std::string out = testing::internal::GetCapturedStdout();
        std::string lines;
        for (int i = 0; i < c.savedLines; ++i)
            lines += "Saved map to map.txt\n";
        EXPECT_EQ(out, lines);
        EXPECT_EQ(counter.writes(), c.writes);
        EXPECT_EQ(scratch::readFile(texts::mapFile), mapFileOf(c.saved));
        EXPECT_EQ(running, c.stillRunning ? 1 : 0);
        EXPECT_EQ(queuedEvents(), 0);
    }
}

// A burst that cannot be written is answered by one failed write, each press with its reason.
TEST_F(SaveBurst, AFailedBurstGivesEachPressItsReason) {
    fs::create_directory(texts::mapFile);
    loadPicture(lying);
    for (int i = 0; i < 3; ++i)
        pushEvent(keyDown(SDLK_s));
    testing::internal::CaptureStdout();
    gestGame();
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "Couldn't save map to map.txt: Is a directory\n"
              "Couldn't save map to map.txt: Is a directory\n"
              "Couldn't save map to map.txt: Is a directory\n");
    EXPECT_TRUE(fs::is_directory(texts::mapFile));
}

} // namespace
