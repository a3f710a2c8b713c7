// One run of the level loader on arbitrary bytes, and the promises it must keep whatever the
// bytes are: the world side ends up as it was or as the caller expected, never out of the grid,
// no cell outside the world is written, and a refusal is one line. The fuzzer and the regression
// test share it, so a case the fuzzer found is replayed by the ordinary test suite exactly as it
// was found.
#pragma once

#include "fichier.h"
#include "monde.h"
#include "niveau.h"
#include "verifie_refus.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace fuzz {

// The largest side tried: big enough for every code path, small enough for thousands of runs a
// second.
inline constexpr std::int32_t coteMax = 40;
// Written into every cell before loading, so that a stray write shows.
inline constexpr std::int32_t sentinelle = 0x5A5A5A5A;

// What the first two bytes choose: the side the caller expects (from -8, to try sides the
// command line would refuse) and the world's side before loading.
struct Essai {
    std::int32_t nbrLigne;
    std::int32_t tailleAvant;
    std::span<const std::uint8_t> fichier;
};

inline Essai essaiDepuis(std::span<const std::uint8_t> octets) {
    if (octets.size() < 2)
        return {1, 1, octets.subspan(octets.size())};
    return {octets[0] % (coteMax + 9) - 8, 1 + octets[1] % coteMax, octets.subspan(2)};
}

// Loads the file's bytes, as the program holds them once it has read the file, into a
// sentinel-filled grid one cell wider than both sides and returns the first broken promise, or
// an empty string.
inline std::string verifieChargement(std::span<const std::uint8_t> octets) {
    const Essai essai = essaiDepuis(octets);
    const std::int32_t cote = std::max(essai.nbrLigne, essai.tailleAvant) + 1;
    Grille grille;
    std::int32_t** monde = alloueMonde(grille, cote);
    std::fill(grille.cellules.begin(), grille.cellules.end(), sentinelle);
    taille_monde_delimitee = essai.tailleAvant;

    const std::string_view contenu(reinterpret_cast<const char*>(essai.fichier.data()),
                                   essai.fichier.size());
    oublieRefusSignales();
    chargeNiveau(contenu, "fuzz", monde, essai.nbrLigne);
    if (std::string echec = verifieRefus(refusSignales()); !echec.empty())
        return echec;

    const std::int32_t n = taille_monde_delimitee;
    if (n != essai.tailleAvant && n != essai.nbrLigne)
        return "the world side became " + std::to_string(n);
    if (n < 1 || n >= cote)
        return "the world side " + std::to_string(n) + " does not fit the grid";
    // A refused side leaves the whole grid as it was.
    const std::int32_t touche = n == essai.nbrLigne ? n : 0;
    for (std::int32_t x = 0; x < cote; ++x)
        for (std::int32_t y = 0; y < cote; ++y)
            if ((x >= touche || y >= touche) && monde[x][y] != sentinelle)
                return "cell (" + std::to_string(x) + ", " + std::to_string(y) +
                       ") outside the loaded world was written";
    return "";
}

} // namespace fuzz
