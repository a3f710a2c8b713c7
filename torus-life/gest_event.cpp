// Input for torus-life. The render thread pumps the window system into SDL's queue; this
// thread takes events from it with SDL_PeepEvents, which is safe from any thread, and acts on
// them: map size and start in the menu, toggles, generations and saving in the game, and the
// window events after which the window must be drawn again. Between drains it waits, at most
// 5 ms, for the render thread's next pump, so an event is handled as soon as it is queued.
#include "gest_event.h"

#include "frame_change.h"
#include "handoff.h"
#include "map.h"
#include "run_state.h"
#include "screen.h"
#include "texts.h"
#include "utility.h"

#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <string>

// The longest pause between two drains; the render thread's next pump ends it sooner.
static constexpr auto drainPause = std::chrono::milliseconds(5);

static bool takeEvent(SDL_Event& event) {
    return SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0;
}

static bool eventsQueued() {
    return SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0;
}

// Keeps MAPSIZE within 1..H, so every size makes a map and every cell is at least a pixel.
static void changeMapSize(int32_t step) {
    const int32_t next = MAPSIZE + step;
    if (next >= 1 && next <= ScreenDimension.h)
        MAPSIZE = next;
}

// The map is whole before the render thread can see the game state.
static void startGame() {
    initMap();
    game_state = 1;
}

static void gestMenuKey(SDL_Keycode key) {
    switch (key) {
    case SDLK_DOWN:
        changeMapSize(-1);
        break;
    case SDLK_UP:
        changeMapSize(1);
        break;
    case SDLK_x:
        running = 0;
        break;
    default:
        startGame();
    }
}

static void gestMenuEvent(const SDL_Event& event) {
    if (event.type == SDL_QUIT)
        running = 0;
    else if (event.type == SDL_KEYDOWN)
        gestMenuKey(event.key.keysym.sym);
    else if (event.type == SDL_WINDOWEVENT)
        noteWindowEvent(event.window.event);
}

void gestMenu() {
    const uint64_t covered = beginDrain();
    SDL_Event event;
    // Events queued behind the start key stay for the game handler, so they cannot resize a
    // map that already exists; the drain is then not over until the game handler's.
    while (game_state == 0 && takeEvent(event))
        gestMenuEvent(event);
    if (!eventsQueued())
        endDrain(covered);
    awaitPump(covered, drainPause);
}

// Saves asked for in this drain and not written yet. They would all write the same map, so
// one write answers them all: a held s queues presses faster than a large map is written, and
// a key pressed after them must not wait for one write each. They are written before anything
// that changes the map or ends the game, so each press still saves the map it saw.
static void answerSaves(int32_t& asked) {
    if (asked == 0)
        return;
    std::string remark;
    const std::string reason = writeMap(texts::mapFile, &remark);
    for (; asked > 0; --asked)
        if (reason.empty())
            std::printf("%s%s\n", texts::savedMap, remark.c_str());
        else
            std::printf("%s%s\n", texts::saveFailed, reason.c_str());
}

static void clickAt(int32_t x, int32_t y) {
    const MapGeometry g = mapGeometry(ScreenDimension.w, ScreenDimension.h, MAPSIZE);
    if (const auto cell = cellAt(g, x, y))
        toggleCell(cell->row, cell->col);
}

static void gestGameKey(SDL_Keycode key, int32_t& savesAsked) {
    switch (key) {
    case SDLK_x:
        answerSaves(savesAsked);
        running = 0;
        break;
    case SDLK_RIGHT:
        answerSaves(savesAsked);
        updateMap(map);
        break;
    case SDLK_s:
        ++savesAsked;
        break;
    default:
        break;
    }
}

static void gestGameEvent(const SDL_Event& event, int32_t& savesAsked) {
    if (event.type == SDL_QUIT) {
        answerSaves(savesAsked);
        running = 0;
    } else if (event.type == SDL_KEYDOWN) {
        gestGameKey(event.key.keysym.sym, savesAsked);
    } else if (event.type == SDL_MOUSEBUTTONDOWN && event.button.button == SDL_BUTTON_LEFT) {
        answerSaves(savesAsked);
        clickAt(event.button.x, event.button.y);
    } else if (event.type == SDL_WINDOWEVENT) {
        noteWindowEvent(event.window.event);
    }
}

// A save changes nothing on screen, so the frame need not wait for it.
void gestGame() {
    const uint64_t covered = beginDrain();
    SDL_Event event;
    int32_t savesAsked = 0;
    while (takeEvent(event))
        gestGameEvent(event, savesAsked);
    endDrain(covered);
    answerSaves(savesAsked);
    awaitPump(covered, drainPause);
}

void EventLoop() {
    while (running != 0) {
        if (game_state == 0)
            gestMenu();
        else
            gestGame();
    }
}
