// The menu and game frames, and the render loop that presents one only when it would differ
// from the one on screen (frame_change.h). The game frame's lower layers come from the game
// scene (game_scene.h) where it can serve, and from the frame pieces elsewhere.
#include "render.h"

#include "frame_change.h"
#include "game_scene.h"
#include "gest_event.h"
#include "handoff.h"
#include "map.h"
#include "run_state.h"
#include "start_up.h"
#include "texts.h"
#include "utility.h"

#include <algorithm>
#include <chrono>
#include <optional>
#include <system_error>
#include <thread>

// Refresh rate assumed when the display does not tell its own.
static constexpr int defaultRefreshRate = 60;

void drawMenu() {
    SDL_RenderClear(renderer);
    drawBackground();
    drawTitle();
    drawPlayButton();
    drawMAPSIZE();
    SDL_RenderPresent(renderer);
}

void drawGame() {
    const bool fromScene = drawScene();
    if (!fromScene) {
        SDL_RenderClear(renderer);
        drawBackground();
        drawBackground2();
        drawMap();
    }
    if (!fromScene || !sceneHoldsColumns())
        drawColumns();
    if (stable != 0)
        drawStable();
    SDL_RenderPresent(renderer);
}

static void drawFrame() {
    if (game_state == 0)
        drawMenu();
    else
        drawGame();
}

// Least time between two frames: the display's refresh period. With vertical synchronisation
// every present waits for the display anyway; without it, as on a virtual display, this keeps
// a burst of changes from drawing frames nobody sees on a core of its own.
static std::chrono::microseconds framePeriod() {
    const int rate =
        ScreenDimension.refresh_rate > 0 ? ScreenDimension.refresh_rate : defaultRefreshRate;
    return std::chrono::microseconds(1000000 / rate);
}

// Longest the render thread sleeps in the window system with nothing to do. Whatever changes a
// frame comes in through the window system, which wakes it first; this only bounds a wake-up
// that never came.
static constexpr int idleWaitMs = 100;

// What the frame on screen was drawn from; nothing before the first frame. Render thread only.
static std::optional<FrameInputs> onScreen;
static std::chrono::steady_clock::time_point nextFrame;

// Brings the window system's events into SDL's queue and tells the event thread: only the
// thread that made the window may pump them, and the event thread takes them from the queue.
// With nothing to do this sleeps until the window system has an event; while the event thread
// is still busy with the last pump it only pumps, so the window system is heard once a frame.
static void takeWindowSystemEvents() {
    if (drainOutstanding())
        SDL_PumpEvents();
    else
        SDL_WaitEventTimeout(nullptr, idleWaitMs);
    announcePump();
}

// Draws and presents a frame when it would differ from the one on screen, at most once a
// refresh period.
static void presentIfChanged() {
    if (onScreen == currentFrameInputs())
        return;
    std::this_thread::sleep_until(nextFrame);
    const auto now = std::chrono::steady_clock::now();
    // A frame that ran late sets the pace from now on, rather than a burst to catch up.
    nextFrame = std::max(nextFrame + framePeriod(), now);
    // Read before drawing: a change made while the frame is drawn brings another one.
    onScreen = currentFrameInputs();
    drawFrame();
}

void renderPass() {
    takeWindowSystemEvents();
    awaitDrain(framePeriod());
    presentIfChanged();
}

void MainLoop() {
    watchStartUp();
    CreateWindow();
    endStartUpWatch();
    loadAssets();
    // The sentinel marks the end of an SDL_PollEvent pass; nothing here polls, and the event
    // thread's SDL_PeepEvents would leave it in the queue.
    SDL_EventState(SDL_POLLSENTINEL, SDL_IGNORE);
    nextFrame = std::chrono::steady_clock::now();
    // The first frame goes up at once, before the loop waits for the window system.
    presentIfChanged();
    std::thread events;
    try {
        events = std::thread(EventLoop);
    } catch (const std::system_error&) {
        failSetUp(texts::threadFailed);
    }
    while (running != 0)
        renderPass();
    // The event thread finishes its drain before anything it touches goes away.
    events.join();
}
