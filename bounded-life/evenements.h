// What bounded-life does with each event: quit, window changes, keys and clicks. Each handled
// event writes one short trace line (or a few) on standard output. The event loop's body is
// here too, so tests can hand real SDL events to the same functions, one by one or queued.
#pragma once

#include <SDL.h>

#include <cstdint>

// Non-zero while the event loop runs; only a quit event clears it.
extern std::int32_t running;

void traiteEvenement(const SDL_Event& event, std::int32_t** monde);

// Takes every queued event into `event` and handles it, each followed by the redraw the loop
// owes it (its report written at once), then shows one frame for them all.
void traiteEvenementsEnAttente(SDL_Event& event, std::int32_t** monde);
