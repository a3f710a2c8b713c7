// The hand-off between torus-life's two loops. Only the render thread may pump the window
// system's events into SDL's queue, and only the event thread takes them out and acts on them;
// each tells the other when it has done its part, so that neither sits out a pause or a frame
// while the other has work for it.
#pragma once

#include <chrono>
#include <cstdint>

// Render thread, after each pump: counts it and wakes the event thread.
void announcePump();
// Render thread: whether some announced pump has not been handled yet.
bool drainOutstanding();
// Render thread: waits until the event thread has handled every announced pump, or `limit`.
void awaitDrain(std::chrono::microseconds limit);

// Event thread, before taking events: the pumps this drain will cover.
uint64_t beginDrain();
// Event thread, once the queue is empty: every pump up to `covered` is handled.
void endDrain(uint64_t covered);
// Event thread, between drains: waits for a pump after `covered`, or `limit`.
void awaitPump(uint64_t covered, std::chrono::microseconds limit);
