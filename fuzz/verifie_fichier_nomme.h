// One run of the command line on a file of arbitrary bytes, as `bounded-life FILE` or
// `bounded-life SIDE FILE` reads it, then the world filled from it; and the promises kept whatever
// the bytes are: the world and the pattern within the largest world, every live cell of the
// pattern inside its bounding box and given once, in reading order, no cell written outside the
// world, and at most one refusal, written as one line. The fuzzer and the regression test share it,
// so a case the fuzzer found is replayed by the ordinary test suite exactly as it was found.
#pragma once

#include "fichier.h"
#include "ligne_de_commande.h"
#include "monde.h"
#include "verifie_refus.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <sys/mman.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace fuzz {

// The largest grid filled: big enough for every code path of the placement, small enough for
// thousands of runs a second. Larger worlds are checked from the command line's answer alone.
inline constexpr std::int32_t grilleMax = 64;
// Written into every cell before the world is filled, so that a stray write shows.
inline constexpr std::int32_t sentinelleFichier = 0x5A5A5A5A;

// The last byte chooses the command line, so that any file, an example pattern among them, is
// an input as it stands: below 0x80 the file alone, otherwise a side argument from -8 to 40,
// which includes sides the command line refuses. The other bytes are the file.
struct CommandeEssayee {
    std::optional<std::int32_t> cote;
    std::span<const std::uint8_t> fichier;
};

inline CommandeEssayee commandeDepuis(std::span<const std::uint8_t> octets) {
    if (octets.empty())
        return {std::nullopt, octets};
    const std::uint8_t choix = octets.back();
    const auto fichier = octets.first(octets.size() - 1);
    if (choix < 0x80)
        return {std::nullopt, fichier};
    return {(choix - 0x80) % 49 - 8, fichier};
}

// The bytes as a file with a name, in memory, closed on every way out.
struct FichierEnMemoire {
    int fd = memfd_create("fuzz", MFD_CLOEXEC);
    ~FichierEnMemoire() {
        if (fd >= 0)
            close(fd);
    }
    bool ecrit(std::span<const std::uint8_t> octets) const {
        std::size_t ecrits = 0;
        while (ecrits < octets.size()) {
            const ssize_t n = write(fd, octets.data() + ecrits, octets.size() - ecrits);
            if (n <= 0)
                return false;
            ecrits += static_cast<std::size_t>(n);
        }
        return true;
    }
    std::string chemin() const { return "/proc/self/fd/" + std::to_string(fd); }
};

inline std::string verifieMotif(const Motif& motif, std::int32_t tailleMonde, bool seul) {
    if (motif.largeur < 0 || motif.hauteur < 0 || motif.largeur > tailleMaximale ||
        motif.hauteur > tailleMaximale)
        return "the pattern is " + std::to_string(motif.largeur) + " x " +
               std::to_string(motif.hauteur);
    if (seul && (motif.largeur > tailleMonde || motif.hauteur > tailleMonde))
        return "a pattern named alone does not fit the world it brings";
    // Cells in reading order, each once, means each after the one before: a check that needs
    // no memory, since a Macrocell file of a few lines may fill the largest world.
    std::optional<std::pair<std::int32_t, std::int32_t>> precedente;
    for (const Cellule& c : motif.vivantes) {
        if (c.x < 0 || c.y < 0 || c.x >= motif.largeur || c.y >= motif.hauteur)
            return "cell (" + std::to_string(c.x) + ", " + std::to_string(c.y) +
                   ") lies outside the pattern";
        if (precedente && *precedente >= std::pair{c.y, c.x})
            return "cell (" + std::to_string(c.x) + ", " + std::to_string(c.y) +
                   ") is given twice or out of reading order";
        precedente = std::pair{c.y, c.x};
    }
    return "";
}

// Fills a sentinel-filled grid one cell wider than the command line asks for, as the program
// fills the world it allocates, and checks that nothing outside the world was written.
inline std::string verifieRemplissage(const LigneDeCommande& commande) {
    const std::int32_t cote = commande.tailleGrille + 1;
    Grille grille;
    std::int32_t** monde = alloueMonde(grille, cote);
    std::fill(grille.cellules.begin(), grille.cellules.end(), sentinelleFichier);
    taille_monde_delimitee = commande.tailleMonde;
    rempliMonde(monde, commande);
    const std::int32_t n = taille_monde_delimitee;
    if (n != commande.tailleMonde && !(commande.niveau != nullptr && n == commande.tailleAttendue))
        return "the world side became " + std::to_string(n);
    if (n < 1 || n >= cote)
        return "the world side " + std::to_string(n) + " does not fit the grid";
    // The world is cleared at its side before a level may make it smaller.
    const std::int32_t touche = std::max(n, commande.tailleMonde);
    std::int64_t vivantes = 0;
    for (std::int32_t x = 0; x < cote; ++x)
        for (std::int32_t y = 0; y < cote; ++y) {
            if ((x >= touche || y >= touche) && monde[x][y] != sentinelleFichier)
                return "cell (" + std::to_string(x) + ", " + std::to_string(y) +
                       ") outside the world was written";
            vivantes += x < n && y < n && monde[x][y] == 1;
        }
    const bool place = commande.motif && refusSignales().empty();
    if (place && vivantes != static_cast<std::int64_t>(commande.motif->vivantes.size()))
        return "the world holds " + std::to_string(vivantes) + " live cells, the pattern " +
               std::to_string(commande.motif->vivantes.size());
    return "";
}

// Runs the command line on the file of these bytes and returns the first broken promise, or an
// empty string.
inline std::string verifieFichierNomme(std::span<const std::uint8_t> octets) {
    const CommandeEssayee essai = commandeDepuis(octets);
    const FichierEnMemoire fichier;
    if (fichier.fd < 0 || !fichier.ecrit(essai.fichier))
        return "";
    const std::string chemin = fichier.chemin();
    const std::string cote = essai.cote ? std::to_string(*essai.cote) : "";
    std::vector<const char*> argv = {"bounded-life"};
    if (essai.cote)
        argv.push_back(cote.c_str());
    argv.push_back(chemin.c_str());

    const auto commande = lisLigneDeCommande(static_cast<int>(argv.size()), argv.data());
    if (std::string echec = verifieRefus(refusSignales()); !echec.empty())
        return echec;
    if (!commande)
        return "";
    if (commande->tailleMonde < tailleMinimale || commande->tailleMonde > tailleMaximale ||
        commande->tailleGrille < commande->tailleMonde || commande->tailleGrille > tailleMaximale)
        return "the world is " + std::to_string(commande->tailleMonde) + " in a grid of " +
               std::to_string(commande->tailleGrille);
    if (commande->motif)
        if (std::string echec = verifieMotif(*commande->motif, commande->tailleMonde, !essai.cote);
            !echec.empty())
            return echec;
    if (commande->tailleGrille > grilleMax)
        return "";
    if (std::string echec = verifieRemplissage(*commande); !echec.empty())
        return echec;
    return verifieRefus(refusSignales());
}

} // namespace fuzz
