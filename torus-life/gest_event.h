// The event thread: menu and game handlers and the loop that runs them. This thread is the
// only writer of the program's shared state (run_state.h among it); the render thread only
// reads it.
#pragma once

// Each drains the queued events for its state, then waits up to 5 ms for the render thread
// to pump the window system again.
void gestMenu();
void gestGame();
// Body of the event thread: runs the handler of the current state until `running` is cleared.
void EventLoop();
