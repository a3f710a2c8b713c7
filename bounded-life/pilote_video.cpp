// The video driver SDL starts with.
#include "pilote_video.h"

#include "messages.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace {

// SDL's drivers that draw nowhere: SDL falls back on them when no display answers, which
// would leave the program running with no window to close.
constexpr std::string_view pilotesSansEcran[] = {"offscreen", "dummy", "evdev"};

// The drivers to try, in SDL's order: those SDL_VIDEODRIVER names, or else every driver that
// shows a window.
std::vector<std::string> pilotesAEssayer() {
    std::vector<std::string> pilotes;
    const char* demande = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    if (demande != nullptr && *demande != '\0') {
        std::string_view liste = demande;
        while (!liste.empty()) {
            const std::size_t virgule = std::min(liste.find(','), liste.size());
            pilotes.emplace_back(liste.substr(0, virgule));
            liste.remove_prefix(std::min(virgule + 1, liste.size()));
        }
        return pilotes;
    }
    for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i) {
        const std::string_view nom = SDL_GetVideoDriver(i);
        if (std::find(std::begin(pilotesSansEcran), std::end(pilotesSansEcran), nom) ==
            std::end(pilotesSansEcran))
            pilotes.emplace_back(nom);
    }
    return pilotes;
}

} // namespace

bool initialiseVideo() {
    // Each driver is tried on its own so that its reason is kept. The display is opened once:
    // an X server whose only client hangs up resets itself and refuses the next connection for
    // a moment, so opening, closing and opening again can fail on a display that works.
    std::string raisons;
    for (const std::string& pilote : pilotesAEssayer()) {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, pilote.c_str());
        if (SDL_Init(SDL_INIT_VIDEO) == 0)
            return true;
        raisons += (raisons.empty() ? "" : ", ") + std::string(SDL_GetError());
    }
    SDL_SetError("%s", raisons.empty() ? msgAucunPilote : raisons.c_str());
    return false;
}

void signaleAffichageMuet() {
    char raison[128];
    std::snprintf(raison, sizeof raison, msgAffichageMuet, secondesPourLAffichage);
    std::fprintf(stderr, msgErreurSDL, raison);
}
