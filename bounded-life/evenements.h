// What bounded-life does with each event: quit, window changes, keys and clicks. Each handled
// event writes one short trace line (or a few) on standard output. The event loop only takes
// events, hands them here and redraws, so tests can hand real SDL events to the same function.
#pragma once

#include <SDL.h>

#include <cstdint>

// Non-zero while the event loop runs; only a quit event clears it.
extern std::int32_t running;

void traiteEvenement(const SDL_Event& event, std::int32_t** monde);
