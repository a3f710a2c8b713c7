// What the render loop compares between frames. The map's cells are summed up by mapVersion,
// which every change to them moves on, so no frame needs to look at the cells to know.
#include "frame_change.h"

#include "changed_rows.h"
#include "map.h"
#include "run_state.h"
#include "screen.h"
#include "utility.h"

#include <atomic>
#include <mutex>

// Written by the event thread, read by the render thread.
static std::atomic<uint64_t> windowRequests{0};

FrameInputs currentFrameInputs() {
    uint64_t version = 0;
    {
        std::lock_guard lock(mapMutex);
        version = mapVersion;
    }
    return {game_state,        MAPSIZE,           version,       stable,
            ScreenDimension.w, ScreenDimension.h, windowRequests};
}

void noteWindowEvent(Uint8 event) {
    switch (event) {
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_MAXIMIZED:
    case SDL_WINDOWEVENT_RESIZED:
    case SDL_WINDOWEVENT_SIZE_CHANGED:
        ++windowRequests;
        break;
    default:
        break;
    }
}
