// Whether torus-life runs and which screen it shows: the two flags every loop and every frame
// start from. They live apart from the event handlers that write them so that the render side
// (the loop, the frame inputs) reads them without reaching into the event thread's file.
#pragma once

#include <atomic>
#include <cstdint>

// Non-zero while the program runs. Set by main, cleared by the event thread on x or quit.
extern std::atomic<int32_t> running;
// 0 in the menu, 1 in the game. Set by main, moved to 1 by the event thread once the map is made.
extern std::atomic<int32_t> game_state;
