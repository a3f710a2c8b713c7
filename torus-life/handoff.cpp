// Two counters under one lock: the pumps the render thread has announced, and the latest of
// them whose events the event thread has taken and handled. A drain started after pump k and
// ended on an empty queue has handled everything pump k brought in.
#include "handoff.h"

#include <algorithm>
#include <condition_variable>
#include <mutex>

namespace {

std::mutex handoffMutex;
// The event thread waits on `pumped`, the render thread on `drained`.
std::condition_variable pumped;
std::condition_variable drained;
// Written by the render thread under handoffMutex.
uint64_t pumps = 0;
// Written by the event thread under handoffMutex; never above `pumps`.
uint64_t handled = 0;

} // namespace

void announcePump() {
    {
        std::lock_guard lock(handoffMutex);
        ++pumps;
    }
    pumped.notify_one();
}

bool drainOutstanding() {
    std::lock_guard lock(handoffMutex);
    return handled < pumps;
}

void awaitDrain(std::chrono::microseconds limit) {
    std::unique_lock lock(handoffMutex);
    drained.wait_for(lock, limit, [] { return handled >= pumps; });
}

uint64_t beginDrain() {
    std::lock_guard lock(handoffMutex);
    return pumps;
}

void endDrain(uint64_t covered) {
    {
        std::lock_guard lock(handoffMutex);
        handled = std::max(handled, covered);
    }
    drained.notify_one();
}

void awaitPump(uint64_t covered, std::chrono::microseconds limit) {
    std::unique_lock lock(handoffMutex);
    pumped.wait_for(lock, limit, [covered] { return pumps > covered; });
}
