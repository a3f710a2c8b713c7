// The cells that are neither dead nor live: the search, the kept list and their report.
#include "valeurs_inconnues.h"

#include "messages.h"
#include "monde.h"

#include <SDL.h>

#include <chrono>
#include <cstdio>

// A column of 0 and 1 has no bit set but the lowest; any other value, negative ones included,
// has one. The loop has no branch, so it goes at the speed of memory.
static bool colonneBinaire(const std::int32_t* colonne, int n) {
    std::int32_t bits = 0;
    for (int y = 0; y < n; ++y)
        bits |= colonne[y];
    return (bits & ~1) == 0;
}

std::vector<Position> chercheValeursInconnues(std::int32_t** monde) {
    const int n = taille_monde_delimitee;
    std::vector<Position> inconnues;
    for (int x = 0; x < n; ++x) {
        if (colonneBinaire(monde[x], n))
            continue;
        for (int y = 0; y < n; ++y)
            if (monde[x][y] != 0 && monde[x][y] != 1)
                inconnues.push_back({x, y});
    }
    return inconnues;
}

// What the kept list was found in. Only the event loop's thread touches these.
static std::int32_t** mondeCherche = nullptr;
static int tailleCherchee = 0;
static bool listeFaite = false;
static std::uint64_t changementsCherches = 0;
static std::vector<Position> listeGardee;

const std::vector<Position>& valeursInconnues(std::int32_t** monde) {
    if (!listeFaite || changementsDesCellules() != changementsCherches || monde != mondeCherche ||
        taille_monde_delimitee != tailleCherchee) {
        listeGardee = chercheValeursInconnues(monde);
        mondeCherche = monde;
        tailleCherchee = taille_monde_delimitee;
        changementsCherches = changementsDesCellules();
        listeFaite = true;
    }
    return listeGardee;
}

static bool finAnnoncee = false;

void annonceFinDeSession(bool fin) {
    finAnnoncee = fin;
}

// Whether the session is ending: the loop has taken a quit, or one waits in the queue, where
// the window system's events and the signals SDL has caught are brought first.
static bool finDemandee() {
    if (finAnnoncee)
        return true;
    SDL_PumpEvents();
    return SDL_HasEvent(SDL_QUIT) == SDL_TRUE;
}

// Set once a report has been cut short: the reports that follow it in the same pass of the
// loop look at once, rather than writing for a while first.
static bool finEnVue = false;

bool signaleValeursInconnues(const std::vector<Position>& inconnues) {
    // A glance at the clock every so many lines costs nothing next to writing them.
    constexpr std::size_t lignesEntreDeuxRegards = 1024;
    if (finEnVue && !inconnues.empty() && finDemandee())
        return false;
    finEnVue = false;
    auto prochainRegard = std::chrono::steady_clock::now() + intervalleDeLaTrace;
    for (std::size_t i = 0; i < inconnues.size(); ++i) {
        if (i % lignesEntreDeuxRegards == lignesEntreDeuxRegards - 1) {
            const auto maintenant = std::chrono::steady_clock::now();
            if (maintenant >= prochainRegard) {
                if (finDemandee()) {
                    finEnVue = true;
                    return false;
                }
                prochainRegard = maintenant + intervalleDeLaTrace;
            }
        }
        std::printf(msgValeurInconnue, inconnues[i].x, inconnues[i].y);
    }
    return true;
}
