// A long session of torus-life on its two real threads: the event thread takes ten thousand
// clicks and ten thousand generations from SDL's queue while the main thread draws menu and game
// frames with the software renderer. Memory must not grow, and the final map must be the one
// the plain rules give.
#include "gest_event.h"
#include "live_heap.h"
#include "map.h"
#include "picture.h"
#include "render.h"
#include "utility.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <thread>
#include <vector>

namespace {

constexpr int W = 320;
constexpr int H = 240;
constexpr int N = 20;
// With a 240-pixel-high screen and 20 cells: 12-pixel cells, the grid from x = 40.
constexpr int cell = H / N;
constexpr int left = W / 2 - cell * N / 2;
constexpr int generations = 10000;
constexpr int perBatch = 25;

// The rules on the torus, written out plainly.
Picture nextGeneration(const Picture& p) {
    Picture next = p;
    for (int r = 0; r < N; ++r)
        for (int c = 0; c < N; ++c) {
            int live = 0;
            for (int dr = -1; dr <= 1; ++dr)
                for (int dc = -1; dc <= 1; ++dc)
                    if ((dr != 0 || dc != 0) && p[static_cast<size_t>((r + dr + N) % N)]
                                                 [static_cast<size_t>((c + dc + N) % N)] == 'O')
                        ++live;
            const bool alive = p[static_cast<size_t>(r)][static_cast<size_t>(c)] == 'O';
            next[static_cast<size_t>(r)][static_cast<size_t>(c)] =
                live == 3 || (alive && live == 2) ? 'O' : '.';
        }
    return next;
}

void push(const SDL_Event& e) {
    ASSERT_EQ(SDL_PushEvent(const_cast<SDL_Event*>(&e)), 1) << SDL_GetError();
}

SDL_Event keyEvent(SDL_Keycode key) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.state = SDL_PRESSED;
    e.key.keysym.sym = key;
    return e;
}

SDL_Event clickEvent(int row, int col) {
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.state = SDL_PRESSED;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = left + col * cell + cell / 2;
    e.button.y = row * cell + cell / 2;
    return e;
}

int queued() {
    return SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT);
}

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
        push(clickEvent(row, col));
        char& c = model[static_cast<size_t>(row)][static_cast<size_t>(col)];
        c = c == 'O' ? '.' : 'O';
        ++clicks;
    }
    void step() {
        push(keyEvent(SDLK_RIGHT));
        model = nextGeneration(model);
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

class Soak : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        ASSERT_EQ(SDL_Init(SDL_INIT_EVENTS), 0) << SDL_GetError();
        ASSERT_EQ(TTF_Init(), 0);
        surface = SDL_CreateRGBSurfaceWithFormat(0, W, H, 32, SDL_PIXELFORMAT_ARGB8888);
        renderer = SDL_CreateSoftwareRenderer(surface);
        ASSERT_NE(renderer, nullptr) << SDL_GetError();
        ScreenDimension.w = W;
        ScreenDimension.h = H;
        loadAssets();
        ASSERT_NE(RobotoFont, nullptr) << "the notice and the size are drawn as text";
    }
    static void drawFrame() {
        if (game_state == 0)
            drawMenu();
        else
            drawGame();
    }
    static Uint32 pixel(int x, int y) {
        const auto* row = static_cast<const Uint8*>(surface->pixels) + y * surface->pitch;
        return reinterpret_cast<const Uint32*>(row)[x] & 0xFFFFFF;
    }
    static SDL_Surface* surface;
};
SDL_Surface* Soak::surface = nullptr;

TEST_F(Soak, TenThousandClicksAndGenerationsOnTwoThreadsKeepMemoryFlatAndFollowTheRules) {
    running = 1;
    game_state = 0;
    MAPSIZE = N;
    std::thread events(EventLoop);
    Session session;

    // The menu first: its size number is a new text image at every frame.
    std::size_t menuWarm = 0;
    for (int i = 0; i < 1000; ++i) {
        if (i == 100)
            menuWarm = liveHeapBytes();
        push(keyEvent(i % 2 == 0 ? SDLK_UP : SDLK_DOWN));
        drawFrame();
    }
    while (queued() > 0)
        drawFrame();
    EXPECT_LE(liveHeapBytes(), menuWarm + heapSlack) << "menu, from " << menuWarm << " bytes";
    push(keyEvent(SDLK_RETURN));

    // Whatever the game frames keep from one frame to the next is made by the first ones.
    std::size_t warm = 0;
    int batches = 0;
    while (session.steps < generations) {
        if (queued() < perBatch) {
            if (batches == 40)
                warm = liveHeapBytes();
            if (++batches % 20 == 0) {
                session.stillLifeBatch();
                // Let the event thread reach the still life, then draw it with its notice.
                while (queued() > 0 || stable == 0)
                    drawFrame();
                for (int i = 0; i < 5; ++i)
                    drawFrame();
            } else {
                session.randomBatch();
            }
        }
        drawFrame();
    }
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    push(quit);
    while (running != 0)
        drawFrame();
    events.join();

    EXPECT_EQ(session.steps, generations);
    EXPECT_GE(session.clicks, generations);
    EXPECT_EQ(currentPicture(), session.model);
    // The last frame shows the map, except where the left column is drawn over it on a screen
    // this narrow.
    drawGame();
    int columnWidth = 0;
    SDL_QueryTexture(columnTexture, nullptr, nullptr, &columnWidth, nullptr);
    for (int r = 0; r < N; ++r)
        for (int c = 0; c < N; ++c)
            if (left + c * cell + cell / 2 >= columnWidth) {
                EXPECT_EQ(pixel(left + c * cell + cell / 2, r * cell + cell / 2) == 0,
                          session.model[static_cast<size_t>(r)][static_cast<size_t>(c)] == 'O')
                    << "cell " << r << ", " << c;
            }
    EXPECT_LE(liveHeapBytes(), warm + heapSlack) << "game, from " << warm << " bytes";
}

} // namespace
