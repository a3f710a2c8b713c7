// The render loop's passes run on this thread with the real event thread beside it, drawing
// with SDL's software renderer into a surface: a pass draws a frame only when it would differ
// from the one on screen, and every change the event thread makes, and every window event after
// which the window system needs the picture again, brings one. A frame is seen to be drawn when
// it paints over a marker pixel that the test left on the surface.
#include "gest_event.h"
#include "grid_points.h"
#include "handoff.h"
#include "map.h"
#include "render.h"
#include "run_state.h"
#include "sdl_events.h"
#include "software_screen.h"
#include "utility.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <vector>

namespace {

constexpr int W = 320;
constexpr int H = 240;
// MAPSIZE 20 on a 240-pixel-high screen: 12-pixel cells, the grid from x = 40.
constexpr GridPoints grid{40, 12};
constexpr Uint32 marker = 0xFF00FF;
constexpr auto patience = std::chrono::seconds(5);

SDL_Event click(int row, int col, Uint8 button = SDL_BUTTON_LEFT) {
    return buttonDown(grid.x(col), grid.y(row), button);
}

SDL_Event motion() {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = W / 2;
    e.motion.y = H / 2;
    return e;
}

SDL_Event windowEvent(Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    e.window.data1 = W;
    e.window.data2 = H;
    return e;
}

struct Input {
    const char* name;
    std::vector<SDL_Event> events;
    bool changesFrame;
};

class Presenting : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
        ASSERT_EQ(TTF_Init(), 0);
        screen = softwareScreen(W, H);
        ASSERT_NE(renderer, nullptr) << SDL_GetError();
    }
    void SetUp() override {
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        running = 1;
        game_state = 0;
        stable = 0;
        MAPSIZE = 20;
        events = std::thread(EventLoop);
        // The menu's first frame: whatever was on screen before, it differs from this one.
        passUntilDrawn();
    }
    void TearDown() override {
        running = 0;
        events.join();
    }

    static void mark() { static_cast<Uint32*>(screen.surface->pixels)[0] = 0xFF000000 | marker; }
    static bool drawn() { return screen.at(0, 0) != marker; }

    // Runs passes until one draws a frame; false if none has after a few seconds.
    static bool passUntilDrawn() {
        mark();
        const auto end = std::chrono::steady_clock::now() + patience;
        while (std::chrono::steady_clock::now() < end) {
            renderPass();
            if (drawn())
                return true;
        }
        return false;
    }
    // Runs passes until the event thread has taken every queued event and handled it, then
    // two more: the frame that followed any change would have been drawn by then.
    static void passUntilHandled() {
        const auto end = std::chrono::steady_clock::now() + patience;
        while ((queuedEvents() > 0 || drainOutstanding()) && std::chrono::steady_clock::now() < end)
            renderPass();
        renderPass();
        renderPass();
        EXPECT_EQ(queuedEvents(), 0) << "the event thread took every event";
    }
    // Queues each input's events and checks that a frame follows them, or that none does.
    static void expectFrames(const std::vector<Input>& inputs) {
        for (const Input& input : inputs) {
            SCOPED_TRACE(input.name);
            mark();
            for (const SDL_Event& e : input.events)
                pushEvent(e);
            if (input.changesFrame) {
                EXPECT_TRUE(passUntilDrawn());
            } else {
                passUntilHandled();
                EXPECT_FALSE(drawn());
            }
        }
    }
    void startGame() {
        pushEvent(keyDown(SDLK_RETURN));
        ASSERT_TRUE(passUntilDrawn()) << "the game's first frame";
        ASSERT_EQ(game_state, 1);
    }

    static Pixels screen;
    std::thread events;
};
Pixels Presenting::screen;

TEST_F(Presenting, AFrameThatWouldNotDifferIsNotDrawnAgain) {
    mark();
    for (int i = 0; i < 5; ++i)
        renderPass();
    EXPECT_FALSE(drawn()) << "the menu, unchanged";
    startGame();
    mark();
    for (int i = 0; i < 5; ++i)
        renderPass();
    EXPECT_FALSE(drawn()) << "the game, unchanged";
}

TEST_F(Presenting, MenuFramesFollowTheSizeAndTheWindowOnly) {
    const std::vector<Input> inputs = {
        {"Up", {keyDown(SDLK_UP)}, true},
        {"Down", {keyDown(SDLK_DOWN)}, true},
        {"Up then Down: back to the size on screen", {keyDown(SDLK_UP), keyDown(SDLK_DOWN)}, false},
        {"a click", {click(5, 5)}, false},
        {"pointer motion", {motion()}, false},
        {"focus gained", {windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED)}, false},
        {"exposed", {windowEvent(SDL_WINDOWEVENT_EXPOSED)}, true},
        {"shown", {windowEvent(SDL_WINDOWEVENT_SHOWN)}, true},
    };
    expectFrames(inputs);
}

TEST_F(Presenting, GameFramesFollowTheMapTheNoticeAndTheWindowOnly) {
    startGame();
    // A blinker across row 5, right of where the left column covers the grid on a screen this
    // narrow; its middle cell at column 13.
    for (int col : {12, 13, 14}) {
        mark();
        pushEvent(click(5, col));
        ASSERT_TRUE(passUntilDrawn()) << "click on column " << col;
        EXPECT_EQ(screen.at(grid.x(col), grid.y(5)), black) << col;
    }
    mark();
    pushEvent(keyDown(SDLK_RIGHT));
    ASSERT_TRUE(passUntilDrawn()) << "a generation";
    EXPECT_EQ(screen.at(grid.x(13), grid.y(4)), black) << "now upright";
    EXPECT_NE(screen.at(grid.x(12), grid.y(5)), black) << "its old end";

    const std::vector<Input> inputs = {
        {"a right click", {click(5, 13, SDL_BUTTON_RIGHT)}, false},
        {"a key with no use", {keyDown(SDLK_a)}, false},
        {"pointer motion", {motion()}, false},
        {"exposed", {windowEvent(SDL_WINDOWEVENT_EXPOSED)}, true},
        {"restored", {windowEvent(SDL_WINDOWEVENT_RESTORED)}, true},
        {"resized", {windowEvent(SDL_WINDOWEVENT_RESIZED)}, true},
        {"size changed", {windowEvent(SDL_WINDOWEVENT_SIZE_CHANGED)}, true},
        {"pointer left the window", {windowEvent(SDL_WINDOWEVENT_LEAVE)}, false},
    };
    expectFrames(inputs);
}

TEST_F(Presenting, TheNoticeComesAndGoesWithItsOwnFrame) {
    startGame();
    // A block, which a generation leaves as it is.
    for (const auto& [row, col] : {std::pair{4, 4}, {4, 5}, {5, 4}, {5, 5}}) {
        pushEvent(click(row, col));
        ASSERT_TRUE(passUntilDrawn());
    }
    pushEvent(keyDown(SDLK_RIGHT));
    ASSERT_TRUE(passUntilDrawn()) << "the notice";
    EXPECT_EQ(stable, 1);
    pushEvent(click(0, 0));
    ASSERT_TRUE(passUntilDrawn());
    pushEvent(keyDown(SDLK_RIGHT));
    ASSERT_TRUE(passUntilDrawn()) << "the notice goes";
    EXPECT_EQ(stable, 0);
}

// A drain after a pump is over once the queue is empty, and not while events behind the start
// key wait for the game handler: the render thread waits for the drain that handles them.
TEST(Handoff, ADrainIsOverOnlyOnAnEmptyQueue) {
    ASSERT_EQ(SDL_Init(SDL_INIT_EVENTS), 0) << SDL_GetError();
    const struct {
        const char* name;
        std::vector<SDL_Keycode> keys;
        bool leftForTheGame;
    } cases[] = {
        {"the start key alone", {SDLK_RETURN}, false},
        {"a generation behind the start key", {SDLK_RETURN, SDLK_RIGHT}, true},
        {"sizes, then the start key", {SDLK_UP, SDLK_DOWN, SDLK_SPACE}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        running = 1;
        game_state = 0;
        MAPSIZE = 20;
        announcePump();
        EXPECT_TRUE(drainOutstanding());
        for (SDL_Keycode k : c.keys) {
            pushEvent(keyDown(k));
        }
        gestMenu();
        EXPECT_EQ(game_state, 1);
        EXPECT_EQ(drainOutstanding(), c.leftForTheGame);
        gestGame();
        EXPECT_FALSE(drainOutstanding());
        EXPECT_EQ(queuedEvents(), 0);
    }
}

} // namespace
