// The cells that are neither dead nor live: the search, the kept list and their report.
#include "valeurs_inconnues.h"

#include "messages.h"
#include "monde.h"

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

void signaleValeursInconnues(const std::vector<Position>& inconnues) {
    for (const auto& p : inconnues)
        std::printf(msgValeurInconnue, p.x, p.y);
}
