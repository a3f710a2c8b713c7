// The event thread: menu and game handlers and the loop that runs them. This thread is the
// only writer of the program's shared state; the render thread only reads it.
#pragma once

#include <atomic>
#include <cstdint>

// Non-zero while the program runs. Set by main, cleared by the event thread on x or quit.
extern std::atomic<int32_t> running;
// 0 in the menu, 1 in the game. Set by main, moved to 1 by the event thread once the map is made.
extern std::atomic<int32_t> game_state;

// Each drains the queued events for its state, then waits up to 5 ms for the render thread
// to pump the window system again.
void gestMenu();
void gestGame();
// Body of the event thread: runs the handler of the current state until `running` is cleared.
void EventLoop();
