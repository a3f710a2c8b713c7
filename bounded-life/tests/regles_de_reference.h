// The rules of the bounded world written out as plainly as they can be, apart from the program's
// code and tables: a cell's sum is that of its in-bounds neighbours, beyond the wall every cell
// is dead; a live cell stays live on 2 or 3, a dead one is born on 3, and any other value is kept.
// A sum outside 0-8, which only values other than 0 and 1 can make, keeps and births nothing.
// Tests compare the program's generations with these.
#pragma once

#include "grille_de_test.h"

#include <cstdint>
#include <vector>

inline std::int32_t valeurDeReference(std::int32_t valeur, std::int64_t somme) {
    if (valeur == 1)
        return somme == 2 || somme == 3 ? 1 : 0;
    if (valeur == 0)
        return somme == 3 ? 1 : 0;
    return valeur;
}

inline Cellules generationDeReference(const Cellules& monde) {
    const int n = static_cast<int>(monde.size());
    Cellules suivant = monde;
    for (int x = 0; x < n; ++x)
        for (int y = 0; y < n; ++y) {
            std::int64_t somme = 0;
            for (int dx = -1; dx <= 1; ++dx)
                for (int dy = -1; dy <= 1; ++dy) {
                    const int vx = x + dx, vy = y + dy;
                    if ((dx != 0 || dy != 0) && vx >= 0 && vx < n && vy >= 0 && vy < n)
                        somme += monde[static_cast<std::size_t>(vx)][static_cast<std::size_t>(vy)];
                }
            std::int32_t& suite = suivant[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)];
            suite = valeurDeReference(suite, somme);
        }
    return suivant;
}

// The same rules on a world drawn as rows of '.' and 'O'.
inline Lignes generationDeReference(const Lignes& lignes) {
    const std::size_t n = lignes.size();
    const Cellules monde = generationDeReference(cellulesDe(lignes));
    Lignes suivantes = lignes;
    for (std::size_t x = 0; x < n; ++x)
        for (std::size_t y = 0; y < n; ++y)
            if (monde[x][y] == 0 || monde[x][y] == 1)
                suivantes[y][x] = monde[x][y] == 1 ? 'O' : '.';
    return suivantes;
}
