// One run of the level loader on arbitrary bytes, and the promises it must keep whatever the
// bytes are: the world side ends up as it was or as the caller expected, never out of the grid,
// and no cell outside the world is written. The fuzzer and the regression test share it, so a
// case the fuzzer found is replayed by the ordinary test suite exactly as it was found.
#pragma once

#include "monde.h"
#include "niveau.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <sys/mman.h>
#include <unistd.h>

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

// The level file lives in memory and is opened by path through /proc, as the program opens
// any file named on its command line.
class FichierMemoire {
  public:
    FichierMemoire() : fd(memfd_create("niveau", 0)) {}
    ~FichierMemoire() { close(fd); }
    FichierMemoire(const FichierMemoire&) = delete;
    FichierMemoire& operator=(const FichierMemoire&) = delete;

    bool remplace(std::span<const std::uint8_t> contenu) const {
        if (fd < 0 || ftruncate(fd, 0) != 0)
            return false;
        return contenu.empty() || pwrite(fd, contenu.data(), contenu.size(), 0) ==
                                      static_cast<ssize_t>(contenu.size());
    }
    std::string chemin() const { return "/proc/self/fd/" + std::to_string(fd); }

  private:
    int fd;
};

// Loads the file into a sentinel-filled grid one cell wider than both sides and returns the
// first broken promise, or an empty string.
inline std::string verifieChargement(const FichierMemoire& fichier,
                                     std::span<const std::uint8_t> octets) {
    const Essai essai = essaiDepuis(octets);
    if (!fichier.remplace(essai.fichier))
        return "the level file could not be written";
    const std::int32_t cote = std::max(essai.nbrLigne, essai.tailleAvant) + 1;
    Grille grille;
    std::int32_t** monde = alloueMonde(grille, cote);
    std::fill(grille.cellules.begin(), grille.cellules.end(), sentinelle);
    taille_monde_delimitee = essai.tailleAvant;

    chargeNiveauFichier(fichier.chemin().c_str(), monde, essai.nbrLigne);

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
