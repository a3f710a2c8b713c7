// The bit copy of the map and the generation computed on it. Each row is kept as 64-bit words,
// bit i of word w holding column 64 w + i; the bits beyond the last column stay dead. The wrap
// of the torus lives in extendedRow: a row is read through a copy with one word before it,
// whose top bit is the last column, and the first column put just past the last one, so the
// adders shift across the seam as across any other word boundary. Rows wrap by index.
#include "packed_map.h"

#include "map.h"

#include <algorithm>
#include <cstddef>

namespace {

using Word = uint64_t;
constexpr int32_t wordBits = 64;

struct Packed {
    // The map and size the copy is in step with, at mapVersion `version`; none when it must be
    // packed again.
    const int32_t* const* grid = nullptr;
    int32_t size = 0;
    uint64_t version = 0;
    int32_t words = 0; // per row
    Word lastMask = 0; // the bits of a row's last word that lie on the map
    // Set when packing found a cell that is neither 0 nor 1: the next generation writes every
    // cell, since each of those becomes 0 or 1.
    bool rewriteAll = false;
    std::vector<Word> rows;
    // Extended copies (words + 2) of the old rows above, at and below the one being rewritten
    // in place, and of the old first row, which the last row needs at the end.
    std::vector<Word> spares[3], first;

    Word* row(int32_t r) {
        return rows.data() + static_cast<size_t>(r) * static_cast<size_t>(words);
    }
};

Packed packed;

void prepare(int32_t n) {
    packed.size = n;
    packed.words = (n + wordBits - 1) / wordBits;
    const int32_t rest = n - (packed.words - 1) * wordBits;
    packed.lastMask = rest == wordBits ? ~Word{0} : (Word{1} << rest) - 1;
    const auto words = static_cast<size_t>(packed.words);
    packed.rows.assign(static_cast<size_t>(n) * words, 0);
    for (auto& spare : packed.spares)
        spare.assign(words + 2, 0);
    packed.first.assign(words + 2, 0);
}

void pack(const std::vector<int32_t*>& grid, int32_t n) {
    prepare(n);
    int32_t others = 0;
    for (int32_t r = 0; r < n; ++r) {
        const int32_t* cells = grid[static_cast<size_t>(r)];
        Word* words = packed.row(r);
        for (int32_t col = 0; col < n; ++col) {
            others |= cells[col] & ~1;
            words[col / wordBits] |= static_cast<Word>(cells[col] == 1) << (col % wordBits);
        }
    }
    packed.rewriteAll = others != 0;
    packed.grid = grid.data();
}

bool inStep(const std::vector<int32_t*>& grid, int32_t n) {
    return packed.grid == grid.data() && packed.size == n && packed.version == mapVersion;
}

// The wrap: row r of the copy with its last column before it and its first column after it.
void extendedRow(int32_t r, Word* extended) {
    const int32_t n = packed.size, words = packed.words;
    const Word* w = packed.row(r);
    std::copy_n(w, words, extended + 1);
    extended[words + 1] = 0;
    const int32_t last = n - 1;
    extended[0] = ((w[last / wordBits] >> (last % wordBits)) & 1) << (wordBits - 1);
    extended[1 + n / wordBits] |= (w[0] & 1) << (n % wordBits);
}

// A row's cells one column left and one right, seen from each cell; `e` is extended.
inline Word left(const Word* e, int32_t w) {
    return (e[w + 1] << 1) | (e[w] >> (wordBits - 1));
}
inline Word right(const Word* e, int32_t w) {
    return (e[w + 1] >> 1) | (e[w + 2] << (wordBits - 1));
}

// The next word of a row from the extended rows above, at and below it. The rows above and
// below each give the two-bit sum of three cells, the row itself that of its two neighbours;
// the three sums are added into the bits of the live-neighbour count, and a cell is live next
// when the count is 3, or 2 and it is live now, as the rule tables say.
inline Word nextWord(const Word* above, const Word* middle, const Word* below, int32_t w) {
    Word a = left(above, w), b = above[w + 1], c = right(above, w);
    const Word u0 = a ^ b ^ c, u1 = (a & b) | (c & (a ^ b));
    a = left(below, w), b = below[w + 1], c = right(below, w);
    const Word d0 = a ^ b ^ c, d1 = (a & b) | (c & (a ^ b));
    a = left(middle, w), c = right(middle, w);
    const Word m0 = a ^ c, m1 = a & c;
    const Word t0 = u0 ^ d0, k0 = u0 & d0;
    const Word t1 = u1 ^ d1 ^ k0, t2 = (u1 & d1) | (k0 & (u1 ^ d1));
    const Word s0 = t0 ^ m0, k1 = t0 & m0;
    const Word s1 = t1 ^ m1 ^ k1, s2 = t2 | (t1 & m1) | (k1 & (t1 ^ m1));
    return s1 & ~s2 & (s0 | middle[w + 1]);
}

void stepRow(const Word* __restrict above, const Word* __restrict middle,
             const Word* __restrict below, Word* __restrict out, int32_t words) {
    for (int32_t w = 0; w < words; ++w)
        out[w] = nextWord(above, middle, below, w);
    out[words - 1] &= packed.lastMask;
}

// Writes back the 16-cell groups of word w that hold a change, from the new bits.
void writeChanges(int32_t* cells, int32_t w, Word values, Word changes, int32_t n) {
    for (int32_t q = 0; q < wordBits; q += 16) {
        if (((changes >> q) & 0xFFFF) == 0)
            continue;
        int32_t* group = cells + w * wordBits + q;
        const Word bits = values >> q;
        const int32_t end = std::min(16, n - (w * wordBits + q));
        if (end == 16)
            for (int32_t i = 0; i < 16; ++i)
                group[i] = static_cast<int32_t>((bits >> i) & 1);
        else
            for (int32_t i = 0; i < end; ++i)
                group[i] = static_cast<int32_t>((bits >> i) & 1);
    }
}

// Returns whether the row changed.
bool writeRow(int32_t* cells, const Word* now, const Word* before, int32_t n) {
    const int32_t words = packed.words;
    Word any = 0;
    for (int32_t w = 0; w < words; ++w) {
        Word changes = now[w] ^ before[w];
        if (w == words - 1)
            changes &= packed.lastMask;
        if (packed.rewriteAll)
            changes = w == words - 1 ? packed.lastMask : ~Word{0};
        any |= changes;
        if (changes != 0)
            writeChanges(cells, w, now[w], changes, n);
    }
    return any != 0;
}

Word* freeSpare(const Word* above, const Word* middle) {
    for (auto& spare : packed.spares)
        if (spare.data() != above && spare.data() != middle)
            return spare.data();
    return nullptr;
}

// Each row is rewritten in place; the old rows around it are read through extended copies.
// Built twice, for AVX2 and for the baseline, and picked once by the processor at load time,
// except under ThreadSanitizer: the picking runs while the program is being loaded, before that
// sanitizer's runtime is ready, and would crash it.
#if defined(__SANITIZE_THREAD__)
#define PICKED_AT_LOAD_TIME
#else
#define PICKED_AT_LOAD_TIME __attribute__((target_clones("avx2", "default")))
#endif
PICKED_AT_LOAD_TIME bool stepAll(std::vector<int32_t*>& grid) {
    const int32_t n = packed.size;
    Word* above = packed.spares[0].data();
    extendedRow(n - 1, above);
    Word* middle = packed.first.data();
    extendedRow(0, middle);
    bool changed = false;
    for (int32_t r = 0; r < n; ++r) {
        Word* below = packed.first.data();
        if (r + 1 < n) {
            below = freeSpare(above, middle);
            extendedRow(r + 1, below);
        }
        stepRow(above, middle, below, packed.row(r), packed.words);
        changed |= writeRow(grid[static_cast<size_t>(r)], packed.row(r), middle + 1, n);
        above = middle;
        middle = below;
    }
    return changed;
}

} // namespace

bool stepPacked(std::vector<int32_t*>& grid, int32_t n) {
    if (!inStep(grid, n))
        pack(grid, n);
    const bool changed = stepAll(grid) || packed.rewriteAll;
    packed.rewriteAll = false;
    packed.version = mapVersion + 1;
    return changed;
}

void togglePacked(int32_t row, int32_t col) {
    if (!inStep(map, packed.size) || row >= packed.size || col >= packed.size)
        return;
    packed.row(row)[col / wordBits] ^= Word{1} << (col % wordBits);
    packed.version = mapVersion + 1;
}
