// The bit copy of the map and the generation computed on it. Each row is kept as 64-bit words,
// bit i of word w holding column 64 w + i, between two words that carry the wrap of the torus:
// the one before holds the last column in its top bit, and the first column is repeated just
// past the last one, so the adders shift across the seam as across any other word boundary.
// Rows wrap by index. The copy is held twice, the generation shown and the one being computed,
// so that no row is read through a copy made a moment before.
#include "packed_map.h"

#include "map.h"
#include "utility.h"

#include <immintrin.h>

#include <algorithm>
#include <cstddef>
#include <cstring>

namespace {

using Word = uint64_t;
constexpr int32_t wordBits = 64;

struct Packed {
    // The map and size the copy is in step with, at mapVersion `version`; none when it must be
    // packed again.
    const int32_t* const* grid = nullptr;
    int32_t size = 0;
    uint64_t version = 0;
    int32_t words = 0; // per row, without the two that carry the wrap
    size_t stride = 0; // words from one row to the next
    Word lastMask = 0; // the bits of a row's last word that lie on the map
    // Set when packing found a cell that is neither 0 nor 1: the next generation writes every
    // cell, since each of those becomes 0 or 1.
    bool rewriteAll = false;
    // Whether changes are streamed to memory past the caches: for a map too large to stay in
    // them, whose rows start on cache lines.
    bool streamed = false;
    std::vector<Word> planes[2];
    int current = 0;

    // Word 0 of row r; words -1 and `words` carry the wrap.
    Word* row(int32_t r, int plane) {
        return planes[plane].data() + static_cast<size_t>(r) * stride + 1;
    }
    Word* row(int32_t r) { return row(r, current); }
};

Packed packed;

void prepare(int32_t n) {
    packed.size = n;
    packed.words = (n + wordBits - 1) / wordBits;
    packed.stride = static_cast<size_t>(packed.words) + 2;
    const int32_t rest = n - (packed.words - 1) * wordBits;
    packed.lastMask = rest == wordBits ? ~Word{0} : (Word{1} << rest) - 1;
    for (auto& plane : packed.planes)
        plane.assign(static_cast<size_t>(n) * packed.stride, 0);
    packed.current = 0;
}

// The wrap of the torus: the last column before the first, the first after the last.
[[gnu::always_inline]] inline void wrapRow(Word* words) {
    const int32_t n = packed.size, last = n - 1;
    words[-1] = ((words[last / wordBits] >> (last % wordBits)) & 1) << (wordBits - 1);
    const Word seam = Word{1} << (n % wordBits);
    Word& past = words[n / wordBits];
    past = (past & ~seam) | ((words[0] & 1) << (n % wordBits));
}

// A map larger than the processor's last-level cache does not stay in it from one generation to
// the next: each line written would first be read from memory, which costs more than streaming
// the line to memory. A map that fits is better written through the cache. The size is that of
// the machines we measure on (the C library's figure for it is the cache of all their cores
// together, ten times too large there).
constexpr size_t lastLevelCache = size_t{32} << 20;

bool streams(const std::vector<int32_t*>& grid, int32_t n) {
    const auto side = static_cast<size_t>(n);
    if (side * side * sizeof(int32_t) <= lastLevelCache)
        return false;
    for (const int32_t* row : grid)
        if (reinterpret_cast<uintptr_t>(row) % 64 != 0)
            return false;
    return true;
}

// Packs one row four cells at a time, taking each cell's low bit, and returns the bits of all
// its cells or'ed together: the low bit is the right one only when that shows no other bits.
int32_t packRow(const int32_t* cells, Word* words, int32_t n) {
    __m128i all = _mm_setzero_si128();
    int32_t rest = 0;
    for (int32_t start = 0, w = 0; start < n; start += wordBits, ++w) {
        const int32_t end = std::min(wordBits, n - start);
        Word word = 0;
        int32_t i = 0;
        for (; i + 4 <= end; i += 4) {
            const __m128i four =
                _mm_loadu_si128(reinterpret_cast<const __m128i*>(cells + start + i));
            all = _mm_or_si128(all, four);
            const int bits = _mm_movemask_ps(_mm_castsi128_ps(_mm_slli_epi32(four, 31)));
            word |= static_cast<Word>(bits) << i;
        }
        for (; i < end; ++i) {
            rest |= cells[start + i];
            word |= static_cast<Word>(cells[start + i] & 1) << i;
        }
        words[w] = word;
    }
    alignas(16) int32_t lanes[4];
    _mm_store_si128(reinterpret_cast<__m128i*>(lanes), all);
    return rest | lanes[0] | lanes[1] | lanes[2] | lanes[3];
}

// A row holding other values than 0 and 1, packed again cell by cell: only 1 is live.
void packRowExactly(const int32_t* cells, Word* words, int32_t n) {
    std::fill_n(words, packed.words, 0);
    for (int32_t col = 0; col < n; ++col)
        words[col / wordBits] |= static_cast<Word>(cells[col] == 1) << (col % wordBits);
}

void pack(const std::vector<int32_t*>& grid, int32_t n) {
    prepare(n);
    packed.rewriteAll = false;
    for (int32_t r = 0; r < n; ++r) {
        const int32_t* cells = grid[static_cast<size_t>(r)];
        Word* words = packed.row(r);
        if ((packRow(cells, words, n) & ~1) != 0) {
            packRowExactly(cells, words, n);
            packed.rewriteAll = true;
        }
        wrapRow(words);
    }
    packed.streamed = streams(grid, n);
    packed.grid = grid.data();
}

bool inStep(const std::vector<int32_t*>& grid, int32_t n) {
    return packed.grid == grid.data() && packed.size == n && packed.version == mapVersion;
}

// A row's cells one column left and one right, seen from each cell.
[[gnu::always_inline]] inline Word left(const Word* r, int32_t w) {
    return (r[w] << 1) | (r[w - 1] >> (wordBits - 1));
}
[[gnu::always_inline]] inline Word right(const Word* r, int32_t w) {
    return (r[w] >> 1) | (r[w + 1] << (wordBits - 1));
}

// Whether a cell is live next, from the bits of its live-neighbour count (`one` and `two` its
// bits of value 1 and 2, `fourOrMore` set from 4 on) and whether it is live now: for 64 cells at
// a time, one a bit, and below for one cell against the rule tables.
template <class Bits> constexpr Bits nextLive(Bits one, Bits two, Bits fourOrMore, Bits live) {
    return two & ~fourOrMore & (one | live);
}

// The tables say what the rule is; the generation only ever runs nextLive. They must agree for
// every count, so that neither can be edited alone.
constexpr bool nextLiveFollowsTheTables() {
    for (size_t count = 0; count < surviveRule.size(); ++count)
        for (const Word live : {Word{0}, Word{1}}) {
            const Word next = nextLive<Word>(count & 1, count >> 1 & 1, count >= 4, live) & 1;
            const int32_t rule = live != 0 ? surviveRule[count] : bornRule[count];
            if ((next != 0) != (rule != 0))
                return false;
        }
    return true;
}
static_assert(nextLiveFollowsTheTables(),
              "the generation's rule differs from surviveRule/bornRule");

// The next word of a row from the rows above, at and below it. The rows above and below each
// give the two-bit sum of three cells, the row itself that of its two neighbours; the three
// sums are added into the bits of the live-neighbour count (s2 standing for every count from 4
// on), from which nextLive tells the cells that live next.
[[gnu::always_inline]] inline Word nextWord(const Word* above, const Word* middle,
                                            const Word* below, int32_t w) {
    Word a = left(above, w), b = above[w], c = right(above, w);
    const Word u0 = a ^ b ^ c, u1 = (a & b) | (c & (a ^ b));
    a = left(below, w), b = below[w], c = right(below, w);
    const Word d0 = a ^ b ^ c, d1 = (a & b) | (c & (a ^ b));
    a = left(middle, w), c = right(middle, w);
    const Word m0 = a ^ c, m1 = a & c;
    const Word t0 = u0 ^ d0, k0 = u0 & d0;
    const Word t1 = u1 ^ d1 ^ k0, t2 = (u1 & d1) | (k0 & (u1 ^ d1));
    const Word s0 = t0 ^ m0, k1 = t0 & m0;
    const Word s1 = t1 ^ m1 ^ k1, s2 = t2 | (t1 & m1) | (k1 & (t1 ^ m1));
    return nextLive(s0, s1, s2, middle[w]);
}

[[gnu::always_inline]] inline void stepRow(const Word* __restrict above,
                                           const Word* __restrict middle,
                                           const Word* __restrict below, Word* __restrict out,
                                           int32_t words) {
    for (int32_t w = 0; w < words; ++w)
        out[w] = nextWord(above, middle, below, w);
    out[words - 1] &= packed.lastMask;
    out[words] = 0;
    wrapRow(out);
}

// Eight cells, which the AVX2 build holds in one register and the baseline in two.
using Eight = uint32_t __attribute__((vector_size(32)));

// Writes the first `eights` groups of eight cells of one word of bits, each lane shifting its
// own bit down; streamed, the stores go to memory without first reading the lines they fill,
// and `cells` must start a cache line.
template <bool streamed>
[[gnu::always_inline]] inline void writeEights(int32_t* cells, Word bits, int32_t eights) {
    for (int32_t g = 0; g < eights; ++g) {
        const Eight all = Eight{} + static_cast<uint32_t>(bits >> (32 * (g / 4)));
        const auto s = static_cast<uint32_t>(8 * (g % 4));
        const Eight shifts = {s, s + 1, s + 2, s + 3, s + 4, s + 5, s + 6, s + 7};
        const Eight eight = (all >> shifts) & 1;
        int32_t* out = cells + 8 * g;
        if constexpr (streamed) {
            __m128i low, high;
            std::memcpy(&low, &eight, sizeof low);
            std::memcpy(&high, reinterpret_cast<const char*>(&eight) + sizeof low, sizeof high);
            _mm_stream_si128(reinterpret_cast<__m128i*>(out), low);
            _mm_stream_si128(reinterpret_cast<__m128i*>(out) + 1, high);
        } else {
            std::memcpy(out, &eight, sizeof eight);
        }
    }
}

// Writes back the cells of a row whose bits changed, and returns whether any did. A word that
// lies wholly on the map is written whole: choosing its cells or lines one by one costs more
// than it saves, in the caches and in memory alike, where skipping lines breaks the stream of
// whole lines.
template <bool streamed>
[[gnu::always_inline]] inline bool writeRow(int32_t* cells, const Word* now, const Word* before) {
    const int32_t n = packed.size, words = packed.words;
    Word any = 0;
    for (int32_t w = 0, start = 0; w < words; ++w, start += wordBits) {
        Word changes = now[w] ^ before[w];
        if (w == words - 1)
            changes &= packed.lastMask;
        if (packed.rewriteAll)
            changes = w == words - 1 ? packed.lastMask : ~Word{0};
        any |= changes;
        if (changes == 0)
            continue;
        if (start + wordBits <= n) {
            writeEights<streamed>(cells + start, now[w], wordBits / 8);
            continue;
        }
        // The last word, which only part of a cache line may follow: not streamed.
        const int32_t whole = (n - start) / 8 * 8;
        writeEights<false>(cells + start, now[w], whole / 8);
        for (int32_t col = start + whole; col < n; ++col)
            if ((changes >> (col - start)) & 1)
                cells[col] = static_cast<int32_t>((now[w] >> (col - start)) & 1);
    }
    return any != 0;
}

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
    const int from = packed.current, to = 1 - from;
    bool changed = false;
    for (int32_t r = 0; r < n; ++r) {
        const Word* above = packed.row(r == 0 ? n - 1 : r - 1, from);
        const Word* below = packed.row(r == n - 1 ? 0 : r + 1, from);
        const Word* middle = packed.row(r, from);
        Word* out = packed.row(r, to);
        stepRow(above, middle, below, out, packed.words);
        int32_t* cells = grid[static_cast<size_t>(r)];
        changed |= packed.streamed ? writeRow<true>(cells, out, middle)
                                   : writeRow<false>(cells, out, middle);
    }
    packed.current = to;
    // Streamed stores are not ordered with the ones that follow, the unlocking of mapMutex
    // among them, until fenced.
    _mm_sfence();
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
    Word* words = packed.row(row);
    words[col / wordBits] ^= Word{1} << (col % wordBits);
    wrapRow(words);
    packed.version = mapVersion + 1;
}
