// Whether a new frame would differ from the one on screen. A frame is drawn from the state, the
// map size, the map's cells, the stable flag and the screen's size alone: while none of them
// has changed since the last present, and the window system has asked for nothing, a new frame
// would show the very picture already there, so the render loop does not draw it.
#pragma once

#include <SDL.h>

#include <cstdint>

struct FrameInputs {
    int32_t state;
    int32_t mapSize;
    uint64_t mapVersion;
    int32_t stable;
    int screenWidth;
    int screenHeight;
    // Window events after which the window must be drawn again, counted so far.
    uint64_t windowRequests;
    bool operator==(const FrameInputs&) const = default;
};

// Render thread: what a frame drawn now would be drawn from.
FrameInputs currentFrameInputs();
// Event thread: notes a window event; shown, exposed, restored and resized windows need a new
// frame even though nothing they show has changed.
void noteWindowEvent(Uint8 event);
