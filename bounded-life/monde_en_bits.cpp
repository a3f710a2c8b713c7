// The bit copy of the world and the generation computed on it. Each column of the world is kept
// as 64-bit words, bit i of word w holding cell y = 64 w + i, with a dead word above and below
// it and a dead column on either side: the wall, so that the adders need no test at the edges.
// The bits beyond the world's last row are kept dead too. The copy is held twice, the
// generation shown and the one being computed, so that no column is read through a copy made a
// moment before.
//
// The code is written once, in plain 64-bit words and the compiler's vectors of cells, which
// become SSE2, AVX2 or NEON instructions. On x86-64 it is compiled twice, for the baseline and
// for AVX2, which computes and stores twice as wide, and the processor picks one at the first
// generation; there too the stores can stream past the caches (SSE2's non-temporal stores),
// which no portable code can ask for, whenever that is timed faster (choix_ecriture.h).
#include "monde_en_bits.h"

#if defined(__x86_64__)
#include "choix_ecriture.h"

#include <immintrin.h>
#define ECRITURE_EN_FLUX 1
#define COPIE_AVX2 1
#endif

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstring>
#include <ctime>
#include <iterator>
#include <utility>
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
    // Whether every column starts on a cache line, as streamed stores need.
    bool alignee = false;
    // Columns -1 to n, the wall included, of the generation shown and of the next one.
    std::vector<Mot> plans[2];
    int actuel = 0;

    Mot* colonne(int x, int plan) {
        return plans[plan].data() + static_cast<std::size_t>(x + 1) * pas + 1;
    }
    Mot* colonne(int x) { return colonne(x, actuel); }
};

Copie copie;
#if defined(ECRITURE_EN_FLUX)
ChoixDEcriture choix;
#endif
Instructions instructionsImposees = Instructions::lesPlusLarges;
Ecriture ecritureImposee = Ecriture::laPlusRapide;
CheminPris cheminPris;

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

// Cells a few at a time, as the compiler's vectors: four fill an SSE2 or NEON register, eight an
// AVX2 one. Each copy of the generation works in the widest its instructions hold, since wider
// vectors are split into scalar code wherever they hold compares.
using Quatre = std::uint32_t __attribute__((vector_size(16)));
using Huit = std::uint32_t __attribute__((vector_size(32)));

template <class Cellules> constexpr int voies = sizeof(Cellules) / sizeof(std::uint32_t);

// The bit of each cell of a half-word of 32 cells: a group of cells from cell c on keeps its
// own bits through the group of ranks from c on.
constexpr auto rangs = [] {
    std::array<std::uint32_t, 32> bits{};
    for (std::size_t i = 0; i < bits.size(); ++i)
        bits[i] = 1u << i;
    return bits;
}();

// Packs one column of cells, four at a time (the low bit of each cell is its bit, once the
// column is known to hold only 0 and 1); false when a cell holds any other value.
bool empaquetteColonne(const std::int32_t* cellules, Mot* mots, int n) {
    Quatre tous{};
    std::int32_t reste = 0;
    for (int debut = 0, w = 0; debut < n; debut += bitsParMot, ++w) {
        const int fin = std::min(bitsParMot, n - debut);
        Mot mot = 0;
        int i = 0;
        for (; i + 32 <= fin; i += 32) {
            Quatre moitie{};
            for (int g = 0; g < 8; ++g) {
                Quatre quatre, rang;
                std::memcpy(&quatre, cellules + debut + i + 4 * g, sizeof quatre);
                std::memcpy(&rang, rangs.data() + 4 * g, sizeof rang);
                tous |= quatre;
                moitie |= -(quatre & 1u) & rang;
            }
            mot |= static_cast<Mot>(moitie[0] | moitie[1] | moitie[2] | moitie[3]) << i;
        }
        for (; i < fin; ++i) {
            reste |= cellules[debut + i];
            mot |= static_cast<Mot>(cellules[debut + i] & 1) << i;
        }
        mots[w] = mot;
    }
    reste |= static_cast<std::int32_t>(tous[0] | tous[1] | tous[2] | tous[3]);
    return (reste & ~1) == 0;
}

bool empaquette(std::int32_t** monde, int n) {
    prepare(n);
    for (int x = 0; x < n; ++x)
        if (!empaquetteColonne(monde[x], copie.colonne(x), n))
            return false;
    copie.monde = monde;
    copie.alignee = true;
    for (int x = 0; x < n; ++x)
        if (reinterpret_cast<std::uintptr_t>(monde[x]) % 64 != 0)
            copie.alignee = false;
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
// cells above and below; the three sums are added into the bits of the neighbour count (s2
// standing for every count from 4 on), from which vivanteEnsuite tells the cells live next.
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
    return vivanteEnsuite(s0, s1, s2, centre[w]);
}

// Writes a vector of cells; streamed, the stores go to memory without first reading the line
// they fill. A streamed store faults on an address that is not a multiple of 16 bytes: only
// whole words of 64 cells are streamed, and each starts on a cache line (a column does, and a
// word is four lines), so every vector of 4 or 8 cells within one lies on such an address.
template <bool enFlux, class Cellules>
[[gnu::always_inline]] inline void ecritGroupe(std::int32_t* sortie, const Cellules& groupe) {
#if defined(ECRITURE_EN_FLUX)
    if constexpr (enFlux) {
        __m128i parts[sizeof groupe / sizeof(__m128i)];
        std::memcpy(parts, &groupe, sizeof groupe);
        for (std::size_t i = 0; i < std::size(parts); ++i)
            _mm_stream_si128(reinterpret_cast<__m128i*>(sortie) + i, parts[i]);
        return;
    }
#endif
    std::memcpy(sortie, &groupe, sizeof groupe);
}

// Writes the first `nombre` cells of one word of bits, a multiple of the vector's lanes: each
// lane keeps its own bit of the word through a mask and turns it into 0 or 1 by a compare, which
// every instruction set has (a shift by a different count in each lane is AVX2's alone).
template <bool enFlux, class Cellules>
[[gnu::always_inline]] inline void ecritCellules(std::int32_t* cellules, Mot bits, int nombre) {
    constexpr int largeur = voies<Cellules>;
    for (int g = 0; g < nombre / largeur; ++g) {
        const int premiere = largeur * g;
        const Cellules tous = Cellules{} + static_cast<std::uint32_t>(bits >> (premiere / 32 * 32));
        Cellules rang;
        std::memcpy(&rang, rangs.data() + premiere % 32, sizeof rang);
        ecritGroupe<enFlux>(cellules + premiere, ((tous & rang) == 0) + 1);
    }
}

// Writes back the cells of a column whose bits changed, and returns how many words it wrote. A
// word that lies wholly in the world is written whole: choosing its cells or lines one by one
// costs more than it saves, in the caches and in memory alike, where skipping lines breaks the
// stream of whole lines (half the speed, measured at N = 4096, though a third of the lines are
// unchanged).
template <bool enFlux, class Cellules>
[[gnu::always_inline]] inline int ecritColonne(std::int32_t* cellules, const Mot* nouveaux,
                                               const Mot* anciens, int n) {
    int ecrits = 0;
    for (int w = 0, debut = 0; debut < n; ++w, debut += bitsParMot) {
        const Mot changes = nouveaux[w] ^ anciens[w];
        if (changes == 0)
            continue;
        ++ecrits;
        if (debut + bitsParMot <= n) {
            ecritCellules<enFlux, Cellules>(cellules + debut, nouveaux[w], bitsParMot);
            continue;
        }
        // The last word, which only part of a cache line may follow: not streamed.
        const int entieres = (n - debut) / 8 * 8;
        ecritCellules<false, Quatre>(cellules + debut, nouveaux[w], entieres);
        for (int y = debut + entieres; y < n; ++y)
            if ((changes >> (y - debut)) & 1)
                cellules[y] = static_cast<std::int32_t>((nouveaux[w] >> (y - debut)) & 1);
    }
    return ecrits;
}

[[gnu::always_inline]] inline void avanceColonne(const Mot* __restrict gauche,
                                                 const Mot* __restrict centre,
                                                 const Mot* __restrict droite,
                                                 Mot* __restrict sortie, int mots) {
    for (int w = 0; w < mots; ++w)
        sortie[w] = motSuivant(gauche, centre, droite, w);
    sortie[mots - 1] &= copie.masqueDernier;
}

// One generation of the copy, written back into the grid a vector of `Cellules` at a time;
// returns the words written.
template <bool enFlux, class Cellules>
[[gnu::always_inline]] inline std::uint64_t avanceCopie(std::int32_t** monde) {
    const int n = copie.n, mots = copie.mots;
    const int depuis = copie.actuel, vers = 1 - depuis;
    std::uint64_t ecrits = 0;
    for (int x = 0; x < n; ++x) {
        const Mot* centre = copie.colonne(x, depuis);
        Mot* sortie = copie.colonne(x, vers);
        avanceColonne(copie.colonne(x - 1, depuis), centre, copie.colonne(x + 1, depuis), sortie,
                      mots);
        ecrits +=
            static_cast<std::uint64_t>(ecritColonne<enFlux, Cellules>(monde[x], sortie, centre, n));
    }
    copie.actuel = vers;
    // Only the AVX2 copy works in vectors of eight cells.
    cheminPris = {sizeof(Cellules) == sizeof(Huit), false};
#if defined(ECRITURE_EN_FLUX)
    cheminPris.enFlux = enFlux;
    // Streamed stores are not ordered with the ones that follow until fenced.
    if constexpr (enFlux)
        _mm_sfence();
#endif
    return ecrits;
}

std::uint64_t avanceCopieDeBase(std::int32_t** monde, bool enFlux) {
    return enFlux ? avanceCopie<true, Quatre>(monde) : avanceCopie<false, Quatre>(monde);
}

#if defined(COPIE_AVX2)
[[gnu::target("avx2")]] std::uint64_t avanceCopieAvx2(std::int32_t** monde, bool enFlux) {
    return enFlux ? avanceCopie<true, Huit>(monde) : avanceCopie<false, Huit>(monde);
}
#endif

using Generation = std::uint64_t (*)(std::int32_t**, bool);

Generation laGeneration() {
#if defined(COPIE_AVX2)
    static const bool avx2 = __builtin_cpu_supports("avx2");
    if (avx2 && instructionsImposees == Instructions::lesPlusLarges)
        return avanceCopieAvx2;
#endif
    return avanceCopieDeBase;
}

#if defined(ECRITURE_EN_FLUX)
// The processor time this thread has used, in nanoseconds: what a generation costs, without the
// time the thread waited while another process had the core, which says nothing of the way it
// writes back.
std::int64_t tempsDuFil() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return std::int64_t{t.tv_sec} * 1'000'000'000 + t.tv_nsec;
}
#endif

// Runs one generation the way pinned, or else the faster way as timed on this machine.
void avanceEtEcrit(std::int32_t** monde) {
    const Generation generation = laGeneration();
#if defined(ECRITURE_EN_FLUX)
    if (copie.alignee && ecritureImposee == Ecriture::laPlusRapide) {
        const auto cote = static_cast<std::size_t>(copie.n);
        const bool enFlux =
            ecritEnFlux(choix, cote * cote * sizeof(std::int32_t), octetsDuDernierCache());
        const std::int64_t debut = tempsDuFil();
        const std::uint64_t ecrits = generation(monde, enFlux);
        noteGeneration(choix, enFlux, tempsDuFil() - debut, ecrits);
        return;
    }
#endif
    generation(monde, copie.alignee && ecritureImposee == Ecriture::enFlux);
}

} // namespace

bool avanceEnBits(std::int32_t** monde, int n) {
    if ((copie.monde != monde || copie.n != n) && !empaquette(monde, n)) {
        copie.monde = nullptr;
        return false;
    }
    avanceEtEcrit(monde);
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

void imposeCheminEnBits(Instructions instructions, Ecriture ecriture) {
    instructionsImposees = instructions;
    ecritureImposee = ecriture;
}

CheminPris dernierCheminEnBits() {
    return cheminPris;
}
