// Worlds for the tests, drawn as rows of text: '.' is a dead cell and 'O' a live one, the first
// row is y = 0 and the first character of a row is x = 0. A world built this way also becomes
// the program's world size, as a loaded level would.
#pragma once

#include "monde.h"

#include <string>
#include <vector>

using Lignes = std::vector<std::string>;
using Cellules = std::vector<std::vector<std::int32_t>>; // [x][y], cells of any value

// The cells a drawing stands for: 'O' live, '.' dead, and any other mark a value that is neither
// (2), as only a level file can bring.
inline Cellules cellulesDe(const Lignes& lignes) {
    const std::size_t n = lignes.size();
    Cellules cellules(n, std::vector<std::int32_t>(n));
    for (std::size_t x = 0; x < n; ++x)
        for (std::size_t y = 0; y < n; ++y)
            cellules[x][y] = lignes[y][x] == 'O' ? 1 : lignes[y][x] == '.' ? 0 : 2;
    return cellules;
}

// `motif`, drawn as rows of '.' and 'O', with its top-left corner at (gauche, haut) in an
// otherwise dead world of side `n`.
inline Lignes placeDans(int n, int gauche, int haut, const Lignes& motif) {
    Lignes monde(static_cast<std::size_t>(n), std::string(static_cast<std::size_t>(n), '.'));
    for (std::size_t y = 0; y < motif.size(); ++y)
        monde[static_cast<std::size_t>(haut) + y].replace(static_cast<std::size_t>(gauche),
                                                          motif[y].size(), motif[y]);
    return monde;
}

inline Lignes mondeMort(int n) {
    return placeDans(n, 0, 0, {});
}

inline std::int32_t** mondeDepuisLignes(Grille& grille, const Lignes& lignes) {
    const auto n = static_cast<std::int32_t>(lignes.size());
    std::int32_t** monde = alloueMonde(grille, n);
    taille_monde_delimitee = n;
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x)
            monde[x][y] = lignes[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)] == 'O';
    return monde;
}

// The top-left `cote` x `cote` corner of the grid (the whole world by default) as rows of text;
// a cell that is neither 0 nor 1 shows as '?'.
inline Lignes lignesDuMonde(std::int32_t** monde, int cote = taille_monde_delimitee) {
    Lignes lignes;
    for (int y = 0; y < cote; ++y) {
        std::string ligne;
        for (int x = 0; x < cote; ++x)
            ligne += monde[x][y] == 0 ? '.' : monde[x][y] == 1 ? 'O' : '?';
        lignes.push_back(ligne);
    }
    return lignes;
}
