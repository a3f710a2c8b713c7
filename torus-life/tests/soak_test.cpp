// A long session of torus-life on its two real threads: the event thread takes ten thousand
// clicks and ten thousand generations from SDL's queue while the main thread draws menu and game
// frames with the software renderer. Memory must not grow, and the final map must be the one
// the plain rules give.
#include "gest_event.h"
#include "grid_points.h"
#include "live_heap.h"
#include "map.h"
#include "picture.h"
#include "reference_rules.h"
#include "render.h"
#include "run_state.h"
#include "sdl_events.h"
#include "software_screen.h"
#include "utility.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr int W = 320;
constexpr int H = 240;
constexpr int N = 20;
// With a 240-pixel-high screen and 20 cells: 12-pixel cells, the grid from x = 40.
constexpr GridPoints grid{40, 12};
constexpr int generations = 10000;
constexpr int perBatch = 25;

// The session as the user makes it, mirrored on a plain picture of the map.
struct Session {
    Picture model = Picture(N, std::string(N, '.'));
    std::uint32_t seed = 12345;
    int clicks = 0;
    int steps = 0;

    int random(int bound) {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<int>((seed >> 8) % static_cast<std::uint32_t>(bound));
    }
    void click(int row, int col) {
        pushEvent(buttonDown(grid.x(col), grid.y(row)));
        char& c = model[static_cast<size_t>(row)][static_cast<size_t>(col)];
        c = c == 'O' ? '.' : 'O';
        ++clicks;
    }
    void step() {
        pushEvent(keyDown(SDLK_RIGHT));
        model = reference::nextGeneration(model);
        ++steps;
    }
    // Random clicks, each followed by a generation.
    void randomBatch() {
        for (int i = 0; i < perBatch && steps < generations; ++i) {
            click(random(N), random(N));
            step();
        }
    }
    // Clicks that leave only a block, then a generation that changes nothing: the notice shows.
    void stillLifeBatch() {
        for (int r = 0; r < N; ++r)
            for (int c = 0; c < N; ++c) {
                const bool inBlock = (r == 4 || r == 5) && (c == 4 || c == 5);
                if ((model[static_cast<size_t>(r)][static_cast<size_t>(c)] == 'O') != inBlock)
                    click(r, c);
            }
        step();
        step();
    }
};

// CTest stops this test after CTEST_TIMEOUT_SECONDS. The session ends well before, so that a
// rule or a hand-off that stalls fails the test saying where, not with CTest's bare "Timeout";
// the rest is left for start-up and the final checks. Far beyond what the session takes even
// under ThreadSanitizer on two cores.
constexpr auto ctestTimeout = std::chrono::seconds(CTEST_TIMEOUT_SECONDS);
constexpr auto sessionLimit = ctestTimeout * 3 / 4;

// The event thread, stopped and joined however the test ends.
struct EventThread {
    std::thread thread{EventLoop};
    ~EventThread() {
        running = 0;
        if (thread.joinable())
            thread.join();
    }
};

class Soak : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        ASSERT_EQ(SDL_Init(SDL_INIT_EVENTS), 0) << SDL_GetError();
        ASSERT_EQ(TTF_Init(), 0);
        screen = softwareScreen(W, H);
        ASSERT_NE(renderer, nullptr) << SDL_GetError();
        ASSERT_NE(RobotoFont, nullptr) << "the notice and the size are drawn as text";
    }
    static void drawFrame() {
        if (game_state == 0)
            drawMenu();
        else
            drawGame();
    }
    // Draws frames until `done`; false if it is not done by the session's deadline.
    template <class Done> static bool drawUntil(Done done) {
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline)
                return false;
            drawFrame();
        }
        return true;
    }
    static Pixels screen;
    static std::chrono::steady_clock::time_point deadline;
};
Pixels Soak::screen;
std::chrono::steady_clock::time_point Soak::deadline;

// What a wait that ran out had.
std::string late() {
    return " (the session may take " + std::to_string(sessionLimit.count()) + " s of the " +
           std::to_string(ctestTimeout.count()) + " s CTest allows)";
}

TEST_F(Soak, TenThousandClicksAndGenerationsOnTwoThreadsKeepMemoryFlatAndFollowTheRules) {
    running = 1;
    game_state = 0;
    MAPSIZE = N;
    EventThread events;
    Session session;
    deadline = std::chrono::steady_clock::now() + sessionLimit;
    const auto noneQueued = [] { return queuedEvents() == 0; };

    // The menu first: its size number is a new text image at every frame.
    std::size_t menuWarm = 0;
    for (int i = 0; i < 1000; ++i) {
        if (i == 100)
            menuWarm = liveHeapBytes();
        pushEvent(keyDown(i % 2 == 0 ? SDLK_UP : SDLK_DOWN));
        drawFrame();
    }
    ASSERT_TRUE(drawUntil(noneQueued)) << "the menu keys are not taken" << late();
    EXPECT_LE(liveHeapBytes(), menuWarm + heapSlack) << "menu, from " << menuWarm << " bytes";
    pushEvent(keyDown(SDLK_RETURN));

    // Whatever the game frames keep from one frame to the next is made by the first ones.
    std::size_t warm = 0;
    int batches = 0;
    while (session.steps < generations) {
        ASSERT_LT(std::chrono::steady_clock::now(), deadline)
            << "the session stalled after " << session.steps << " generations" << late();
        if (queuedEvents() < perBatch) {
            if (batches == 40)
                warm = liveHeapBytes();
            if (++batches % 20 == 0) {
                session.stillLifeBatch();
                // Let the event thread reach the still life, then draw it with its notice.
                ASSERT_TRUE(drawUntil([] { return queuedEvents() == 0 && stable != 0; }))
                    << "a block left alone by a generation is not told stable, after "
                    << session.steps << " generations" << late();
                for (int i = 0; i < 5; ++i)
                    drawFrame();
            } else {
                session.randomBatch();
            }
        }
        drawFrame();
    }
    pushEvent(quitEvent());
    ASSERT_TRUE(drawUntil([] { return running == 0; })) << "the quit event is not taken" << late();
    events.thread.join();

    EXPECT_EQ(session.steps, generations);
    EXPECT_GE(session.clicks, generations);
    EXPECT_EQ(currentPicture(), session.model);
    // The last frame shows the map, except where the left column is drawn over it on a screen
    // this narrow.
    drawGame();
    const int columnWidth = textureSize(columnTexture).x;
    for (int r = 0; r < N; ++r)
        for (int c = 0; c < N; ++c)
            if (grid.x(c) >= columnWidth) {
                EXPECT_EQ(screen.at(grid.x(c), grid.y(r)) == black,
                          session.model[static_cast<size_t>(r)][static_cast<size_t>(c)] == 'O')
                    << "cell " << r << ", " << c;
            }
    EXPECT_LE(liveHeapBytes(), warm + heapSlack) << "game, from " << warm << " bytes";
}

} // namespace
