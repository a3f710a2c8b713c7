// The bit copy of the world and the generation computed on it. Each column of the world is kept
// as 64-bit words, bit i of word w holding cell y = 64 w + i, with a dead word above and below
// it and a dead column on either side: the wall, so that the adders need no test at the edges.
// The bits beyond the world's last row are kept dead too.
#include "monde_en_bits.h"

#include "monde.h"

#include <algorithm>
#include <cstddef>
#include <vector>

namespace {

using Mot = std::uint64_t;
constexpr int bitsParMot = 64;

struct Copie {
    // The grid and the side the copy is in step with; none when it must be packed again.
    std::int32_t** monde = nullptr;
    int n = 0;
    int mots = 0;          // words per column
    std::size_t pas = 0;   // words from one column to the next, the two dead words included
    Mot masqueDernier = 0; // the bits of a column's last word that lie in the world
    // Columns -1 to n, the wall included.
    std::vector<Mot> colonnes;
    // The old values of columns x - 1 and x while column x is rewritten in place.
    std::vector<Mot> anciennes[2];

    Mot* colonne(int x) { return colonnes.data() + static_cast<std::size_t>(x + 1) * pas + 1; }
};

Copie copie;

void prepare(int n) {
    copie.n = n;
    copie.mots = (n + bitsParMot - 1) / bitsParMot;
    copie.pas = static_cast<std::size_t>(copie.mots) + 2;
    const int reste = n - (copie.mots - 1) * bitsParMot;
    copie.masqueDernier = reste == bitsParMot ? ~Mot{0} : (Mot{1} << reste) - 1;
    copie.colonnes.assign(static_cast<std::size_t>(n + 2) * copie.pas, 0);
    for (auto& ancienne : copie.anciennes)
        ancienne.assign(copie.pas, 0);
}

// Packs one column of cells; false as soon as a cell holds a value other than 0 and 1.
bool empaquetteColonne(const std::int32_t* cellules, Mot* mots, int n) {
    for (int debut = 0, w = 0; debut < n; debut += bitsParMot, ++w) {
        const int fin = std::min(bitsParMot, n - debut);
        Mot mot = 0;
        std::int32_t autres = 0;
        for (int i = 0; i < fin; ++i) {
            const std::int32_t valeur = cellules[debut + i];
            autres |= valeur & ~1;
            mot |= static_cast<Mot>(valeur & 1) << i;
        }
        if (autres != 0)
            return false;
        mots[w] = mot;
    }
    return true;
}

bool empaquette(std::int32_t** monde, int n) {
    prepare(n);
    for (int x = 0; x < n; ++x)
        if (!empaquetteColonne(monde[x], copie.colonne(x), n))
            return false;
    copie.monde = monde;
    return true;
}

// A column's cells one row up and one row down, seen from each cell: bit i of haut is the cell
// above the one bit i stands for.
inline Mot haut(const Mot* c, int w) {
    return (c[w] << 1) | (c[w - 1] >> (bitsParMot - 1));
}
inline Mot bas(const Mot* c, int w) {
    return (c[w] >> 1) | (c[w + 1] << (bitsParMot - 1));
}

// The next word of a column from the words of its column and its two neighbours. Each
// neighbour column gives the two-bit sum of three cells, the column itself that of the two
// cells above and below; the three sums are added into the bits of the neighbour count, and a
// cell is live next when the count is 3, or 2 and it is live now.
inline Mot motSuivant(const Mot* gauche, const Mot* centre, const Mot* droite, int w) {
    Mot a = haut(gauche, w), b = gauche[w], c = bas(gauche, w);
    const Mot g0 = a ^ b ^ c, g1 = (a & b) | (c & (a ^ b));
    a = haut(droite, w), b = droite[w], c = bas(droite, w);
    const Mot d0 = a ^ b ^ c, d1 = (a & b) | (c & (a ^ b));
    a = haut(centre, w), c = bas(centre, w);
    const Mot c0 = a ^ c, c1 = a & c;
    const Mot t0 = g0 ^ d0, r0 = g0 & d0;
    const Mot t1 = g1 ^ d1 ^ r0, t2 = (g1 & d1) | (r0 & (g1 ^ d1));
    const Mot s0 = t0 ^ c0, r1 = t0 & c0;
    const Mot s1 = t1 ^ c1 ^ r1, s2 = t2 | (t1 & c1) | (r1 & (t1 ^ c1));
    return s1 & ~s2 & (s0 | centre[w]);
}

// Writes back the 16-cell groups of word w that hold a change, from the new bits.
void ecritChangements(std::int32_t* cellules, int w, Mot valeurs, Mot changes, int n) {
    for (int q = 0; q < bitsParMot; q += 16) {
        if (((changes >> q) & 0xFFFF) == 0)
            continue;
        std::int32_t* groupe = cellules + w * bitsParMot + q;
        const Mot bits = valeurs >> q;
        const int fin = std::min(16, n - (w * bitsParMot + q));
        if (fin == 16)
            for (int i = 0; i < 16; ++i)
                groupe[i] = static_cast<std::int32_t>((bits >> i) & 1);
        else
            for (int i = 0; i < fin; ++i)
                groupe[i] = static_cast<std::int32_t>((bits >> i) & 1);
    }
}

void avanceColonne(const Mot* __restrict gauche, const Mot* __restrict centre,
                   const Mot* __restrict droite, Mot* __restrict sortie, int mots) {
    for (int w = 0; w < mots; ++w)
        sortie[w] = motSuivant(gauche, centre, droite, w);
    sortie[mots - 1] &= copie.masqueDernier;
}

// Each column is rewritten in place once its old words are set aside; its left neighbour's old
// words are the ones set aside the step before. Built twice, for AVX2 and for the baseline, and
// picked once by the processor at load time.
__attribute__((target_clones("avx2", "default"))) void avanceCopie(std::int32_t** monde) {
    const int n = copie.n, mots = copie.mots;
    const Mot* gauche = copie.colonne(-1);
    for (int x = 0; x < n; ++x) {
        Mot* colonne = copie.colonne(x);
        Mot* centre = copie.anciennes[x % 2].data() + 1;
        std::copy_n(colonne, mots, centre);
        avanceColonne(gauche, centre, copie.colonne(x + 1), colonne, mots);
        for (int w = 0; w < mots; ++w)
            if (const Mot changes = colonne[w] ^ centre[w]; changes != 0)
                ecritChangements(monde[x], w, colonne[w], changes, n);
        gauche = centre;
    }
}

} // namespace

bool avanceEnBits(std::int32_t** monde, int n) {
    if ((copie.monde != monde || copie.n != n) && !empaquette(monde, n)) {
        copie.monde = nullptr;
        return false;
    }
    avanceCopie(monde);
    return true;
}

void basculeEnBits(std::int32_t** monde, int n, int x, int y) {
    if (copie.monde != monde || copie.n != n)
        return;
    copie.colonne(x)[y / bitsParMot] ^= Mot{1} << (y % bitsParMot);
}

void signaleCellulesModifiees() {
    copie.monde = nullptr;
}
