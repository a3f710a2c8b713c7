// The bit copy of the world and the generation computed on it. Each column of the world is kept
// as 64-bit words, bit i of word w holding cell y = 64 w + i, with a dead word above and below
// it and a dead column on either side: the wall, so that the adders need no test at the edges.
// The bits beyond the world's last row are kept dead too. The copy is held twice, the
// generation shown and the one being computed, so that no column is read through a copy made a
// moment before.
#include "monde_en_bits.h"

#include "monde.h"

#include <immintrin.h>

#include <algorithm>
#include <cstddef>
#include <cstring>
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
    // Whether changes are streamed to memory past the caches: for a grid too large to stay in
    // them, whose columns start on cache lines.
    bool enFlux = false;
    // Columns -1 to n, the wall included, of the generation shown and of the next one.
    std::vector<Mot> plans[2];
    int actuel = 0;

    Mot* colonne(int x, int plan) {
        return plans[plan].data() + static_cast<std::size_t>(x + 1) * pas + 1;
    }
    Mot* colonne(int x) { return colonne(x, actuel); }
};

Copie copie;

void prepare(int n) {
    copie.n = n;
    copie.mots = (n + bitsParMot - 1) / bitsParMot;
    copie.pas = static_cast<std::size_t>(copie.mots) + 2;
    const int reste = n - (copie.mots - 1) * bitsParMot;
    copie.masqueDernier = reste == bitsParMot ? ~Mot{0} : (Mot{1} << reste) - 1;
    for (auto& plan : copie.plans)
        plan.assign(static_cast<std::size_t>(n + 2) * copie.pas, 0);
    copie.actuel = 0;
}

// Packs one column of cells, four at a time (the low bit of each cell is its bit, once the
// column is known to hold only 0 and 1); false when a cell holds any other value.
bool empaquetteColonne(const std::int32_t* cellules, Mot* mots, int n) {
    __m128i tous = _mm_setzero_si128();
    std::int32_t reste = 0;
    for (int debut = 0, w = 0; debut < n; debut += bitsParMot, ++w) {
        const int fin = std::min(bitsParMot, n - debut);
        Mot mot = 0;
        int i = 0;
        for (; i + 4 <= fin; i += 4) {
            const __m128i quatre =
                _mm_loadu_si128(reinterpret_cast<const __m128i*>(cellules + debut + i));
            tous = _mm_or_si128(tous, quatre);
            const int bits = _mm_movemask_ps(_mm_castsi128_ps(_mm_slli_epi32(quatre, 31)));
            mot |= static_cast<Mot>(bits) << i;
        }
        for (; i < fin; ++i) {
            reste |= cellules[debut + i];
            mot |= static_cast<Mot>(cellules[debut + i] & 1) << i;
        }
        mots[w] = mot;
    }
    const __m128i autres = _mm_andnot_si128(_mm_set1_epi32(1), tous);
    return _mm_movemask_epi8(_mm_cmpeq_epi32(autres, _mm_setzero_si128())) == 0xFFFF &&
           (reste & ~1) == 0;
}

// A grid larger than the processor's last-level cache does not stay in it from one generation
// to the next: each line written would first be read from memory, which costs more than
// streaming the line to memory. A grid that fits is better written through the cache. The
// size is that of the machines we measure on (the C library's figure for it is the cache of
// all their cores together, ten times too large there).
constexpr std::size_t dernierCache = std::size_t{32} << 20;

bool enFlux(std::int32_t** monde, int n) {
    const auto cote = static_cast<std::size_t>(n);
    if (cote * cote * sizeof(std::int32_t) <= dernierCache)
        return false;
    for (int x = 0; x < n; ++x)
        if (reinterpret_cast<std::uintptr_t>(monde[x]) % 64 != 0)
            return false;
    return true;
}

bool empaquette(std::int32_t** monde, int n) {
    prepare(n);
    for (int x = 0; x < n; ++x)
        if (!empaquetteColonne(monde[x], copie.colonne(x), n))
            return false;
    copie.monde = monde;
    copie.enFlux = enFlux(monde, n);
    return true;
}

// A column's cells one row up and one row down, seen from each cell: bit i of haut is the cell
// above the one bit i stands for.
[[gnu::always_inline]] inline Mot haut(const Mot* c, int w) {
    return (c[w] << 1) | (c[w - 1] >> (bitsParMot - 1));
}
[[gnu::always_inline]] inline Mot bas(const Mot* c, int w) {
    return (c[w] >> 1) | (c[w + 1] << (bitsParMot - 1));
}

// The next word of a column from the words of its column and its two neighbours. Each
// neighbour column gives the two-bit sum of three cells, the column itself that of the two
// cells above and below; the three sums are added into the bits of the neighbour count, and a
// cell is live next when the count is 3, or 2 and it is live now.
[[gnu::always_inline]] inline Mot motSuivant(const Mot* gauche, const Mot* centre,
                                             const Mot* droite, int w) {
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

// The adders of motSuivant compute Conway's rule, birth on 3 and survival on 2 or 3, and no
// other: the tables of monde.h, which the general path reads, must say the same, or editing
// them would change one path and silently leave this one on the old rule.
constexpr bool tablesDeConway() {
    for (std::size_t somme = 0; somme < 9; ++somme)
        if ((naissance[somme] == 1) != (somme == 3) ||
            (survie[somme] == 1) != (somme == 2 || somme == 3))
            return false;
    return true;
}
static_assert(tablesDeConway(), "the bit copy's adders compute B3/S23 only: change them too");

// Eight cells, which the AVX2 build holds in one register and the baseline in two.
using Huit = std::uint32_t __attribute__((vector_size(32)));

// Writes the first `huitaines` groups of eight cells of one word of bits, each lane shifting
// its own bit down; streamed, the stores go to memory without first reading the lines they
// fill, and `cellules` must start a cache line.
template <bool enFlux>
[[gnu::always_inline]] inline void ecritHuitaines(std::int32_t* cellules, Mot bits, int huitaines) {
    for (int g = 0; g < huitaines; ++g) {
        const Huit tous = Huit{} + static_cast<std::uint32_t>(bits >> (32 * (g / 4)));
        const auto d = static_cast<std::uint32_t>(8 * (g % 4));
        const Huit decalages = {d, d + 1, d + 2, d + 3, d + 4, d + 5, d + 6, d + 7};
        const Huit huit = (tous >> decalages) & 1;
        std::int32_t* sortie = cellules + 8 * g;
        if constexpr (enFlux) {
            __m128i bas, haut;
            std::memcpy(&bas, &huit, sizeof bas);
            std::memcpy(&haut, reinterpret_cast<const char*>(&huit) + sizeof bas, sizeof haut);
            _mm_stream_si128(reinterpret_cast<__m128i*>(sortie), bas);
            _mm_stream_si128(reinterpret_cast<__m128i*>(sortie) + 1, haut);
        } else {
            std::memcpy(sortie, &huit, sizeof huit);
        }
    }
}

// Writes back the cells of a column whose bits changed. A word that lies wholly in the world
// is written whole: choosing its cells or lines one by one costs more than it saves, in the
// caches and in memory alike, where skipping lines breaks the stream of whole lines (half the
// speed, measured at N = 4096, though a third of the lines are unchanged).
template <bool enFlux>
[[gnu::always_inline]] inline void ecritColonne(std::int32_t* cellules, const Mot* nouveaux,
                                                const Mot* anciens, int n) {
    for (int w = 0, debut = 0; debut < n; ++w, debut += bitsParMot) {
        const Mot changes = nouveaux[w] ^ anciens[w];
        if (changes == 0)
            continue;
        if (debut + bitsParMot <= n) {
            ecritHuitaines<enFlux>(cellules + debut, nouveaux[w], bitsParMot / 8);
            continue;
        }
        // The last word, which only part of a cache line may follow: not streamed.
        const int entieres = (n - debut) / 8 * 8;
        ecritHuitaines<false>(cellules + debut, nouveaux[w], entieres / 8);
        for (int y = debut + entieres; y < n; ++y)
            if ((changes >> (y - debut)) & 1)
                cellules[y] = static_cast<std::int32_t>((nouveaux[w] >> (y - debut)) & 1);
    }
}

[[gnu::always_inline]] inline void avanceColonne(const Mot* __restrict gauche,
                                                 const Mot* __restrict centre,
                                                 const Mot* __restrict droite,
                                                 Mot* __restrict sortie, int mots) {
    for (int w = 0; w < mots; ++w)
        sortie[w] = motSuivant(gauche, centre, droite, w);
    sortie[mots - 1] &= copie.masqueDernier;
}

// Built twice, for AVX2 and for the baseline, and picked once by the processor at load time.
__attribute__((target_clones("avx2", "default"))) void avanceCopie(std::int32_t** monde) {
    const int n = copie.n, mots = copie.mots;
    const int depuis = copie.actuel, vers = 1 - depuis;
    for (int x = 0; x < n; ++x) {
        const Mot* centre = copie.colonne(x, depuis);
        Mot* sortie = copie.colonne(x, vers);
        avanceColonne(copie.colonne(x - 1, depuis), centre, copie.colonne(x + 1, depuis), sortie,
                      mots);
        if (copie.enFlux)
            ecritColonne<true>(monde[x], sortie, centre, n);
        else
            ecritColonne<false>(monde[x], sortie, centre, n);
    }
    copie.actuel = vers;
    // Streamed stores are not ordered with the ones that follow until fenced.
    _mm_sfence();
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

void oublieCopieEnBits() {
    copie.monde = nullptr;
}
