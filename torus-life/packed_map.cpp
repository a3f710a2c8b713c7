// The bit copy of the map and the generation computed on it. Each row is kept as 64-bit words,
// bit i of word w holding column 64 w + i, between two words that carry the wrap of the torus:
// the one before holds the last column in its top bit, and the first column is repeated just
// past the last one, so the adders shift across the seam as across any other word boundary.
// Rows wrap by index. The copy is held twice, the generation shown and the one being computed,
// so that no row is read through a copy made a moment before.
//
// The code is written once, in plain 64-bit words and the compiler's vectors of cells, which
// become SSE2, AVX2 or NEON instructions. On x86-64 it is compiled twice, for the baseline and
// for AVX2, which computes and stores twice as wide, and the processor picks one at the first
// generation; there too the stores can stream past the caches (SSE2's non-temporal stores),
// which no portable code can ask for, whenever that is timed faster (store_choice.h).
#include "packed_map.h"

#if defined(__x86_64__)
#include "store_choice.h"

#include <immintrin.h>
#define STREAMED_STORES 1
#define AVX2_COPY 1
#endif

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstring>
#include <ctime>
#include <iterator>

namespace {

using Word = uint64_t;
constexpr int32_t wordBits = 64;

struct Packed {
    // The map and size the copy is in step with, at the map's version `version`; none when it
    // must be packed again.
    const int32_t* const* grid = nullptr;
    int32_t size = 0;
    uint64_t version = 0;
    int32_t words = 0; // per row, without the two that carry the wrap
    size_t stride = 0; // words from one row to the next
    Word lastMask = 0; // the bits of a row's last word that lie on the map
    // Whether every row starts on a cache line, as streamed stores need.
    bool aligned = false;
    std::vector<Word> planes[2];
    int current = 0;
    // Where the generation under way marks the rows it writes back, if anywhere.
    uint8_t* changedRows = nullptr;

    // Word 0 of row r; words -1 and `words` carry the wrap.
    Word* row(int32_t r, int plane) {
        return planes[plane].data() + static_cast<size_t>(r) * stride + 1;
    }
    Word* row(int32_t r) { return row(r, current); }
};

Packed packed;
#if defined(STREAMED_STORES)
StoreChoice storeChoice;
#endif
Instructions pinnedInstructions = Instructions::widest;
Stores pinnedStores = Stores::fastest;
PackedPath pathTaken;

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

// Cells a few at a time, as the compiler's vectors: four fill an SSE2 or NEON register, eight an
// AVX2 one. Each copy of the generation works in the widest its instructions hold, since wider
// vectors are split into scalar code wherever they hold compares.
using Four = uint32_t __attribute__((vector_size(16)));
using Eight = uint32_t __attribute__((vector_size(32)));
template <class Cells> constexpr int32_t lanes = sizeof(Cells) / sizeof(uint32_t);

// The bit of each cell of a half-word of 32 cells: a group of cells from cell c on keeps its
// own bits through the group of ranks from c on.
constexpr auto ranks = [] {
    std::array<uint32_t, 32> bits{};
    for (size_t i = 0; i < bits.size(); ++i)
        bits[i] = 1u << i;
    return bits;
}();

// Packs one row four cells at a time, each cell's low bit its bit: the map holds only 0 and 1.
void packRow(const int32_t* cells, Word* words, int32_t n) {
    for (int32_t start = 0, w = 0; start < n; start += wordBits, ++w) {
        const int32_t end = std::min(wordBits, n - start);
        Word word = 0;
        int32_t i = 0;
        for (; i + 32 <= end; i += 32) {
            Four half{};
            for (int32_t g = 0; g < 8; ++g) {
                Four four, rank;
                std::memcpy(&four, cells + start + i + 4 * g, sizeof four);
                std::memcpy(&rank, ranks.data() + 4 * g, sizeof rank);
                half |= -(four & 1u) & rank;
            }
            word |= static_cast<Word>(half[0] | half[1] | half[2] | half[3]) << i;
        }
        for (; i < end; ++i)
            word |= static_cast<Word>(cells[start + i] & 1) << i;
        words[w] = word;
    }
}

void pack(const std::vector<int32_t*>& grid, int32_t n) {
    prepare(n);
    packed.aligned = true;
    for (int32_t r = 0; r < n; ++r) {
        const int32_t* cells = grid[static_cast<size_t>(r)];
        Word* words = packed.row(r);
        packRow(cells, words, n);
        wrapRow(words);
        if (reinterpret_cast<uintptr_t>(cells) % 64 != 0)
            packed.aligned = false;
    }
    packed.grid = grid.data();
}

bool inStep(const std::vector<int32_t*>& grid, int32_t n, uint64_t version) {
    return packed.grid == grid.data() && packed.size == n && packed.version == version;
}

// A row's cells one column left and one right, seen from each cell.
[[gnu::always_inline]] inline Word left(const Word* r, int32_t w) {
    return (r[w] << 1) | (r[w - 1] >> (wordBits - 1));
}
[[gnu::always_inline]] inline Word right(const Word* r, int32_t w) {
    return (r[w] >> 1) | (r[w + 1] << (wordBits - 1));
}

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

// Writes a vector of cells; streamed, the stores go to memory without first reading the line
// they fill. A streamed store faults on an address that is not a multiple of 16 bytes: only
// whole words of 64 cells are streamed, and each starts on a cache line (a row does, and a word
// is four lines), so every vector of 4 or 8 cells within one lies on such an address.
template <bool streamed, class Cells>
[[gnu::always_inline]] inline void writeGroup(int32_t* out, const Cells& group) {
#if defined(STREAMED_STORES)
    if constexpr (streamed) {
        __m128i parts[sizeof group / sizeof(__m128i)];
        std::memcpy(parts, &group, sizeof group);
        for (size_t i = 0; i < std::size(parts); ++i)
            _mm_stream_si128(reinterpret_cast<__m128i*>(out) + i, parts[i]);
        return;
    }
#endif
    std::memcpy(out, &group, sizeof group);
}

// Writes the first `count` cells of one word of bits, a multiple of the vector's lanes: each
// lane keeps its own bit of the word through a mask and turns it into 0 or 1 by a compare, which
// every instruction set has (a shift by a different count in each lane is AVX2's alone).
template <bool streamed, class Cells>
[[gnu::always_inline]] inline void writeCells(int32_t* cells, Word bits, int32_t count) {
    constexpr int32_t width = lanes<Cells>;
    for (int32_t g = 0; g < count / width; ++g) {
        const int32_t first = width * g;
        const Cells all = Cells{} + static_cast<uint32_t>(bits >> (first / 32 * 32));
        Cells rank;
        std::memcpy(&rank, ranks.data() + first % 32, sizeof rank);
        writeGroup<streamed>(cells + first, ((all & rank) == 0) + 1);
    }
}

// Writes back the cells of a row whose bits changed, and returns how many words it wrote. A
// word that lies wholly on the map is written whole: choosing its cells or lines one by one
// costs more than it saves, in the caches and in memory alike, where skipping lines breaks the
// stream of whole lines.
template <bool streamed, class Cells>
[[gnu::always_inline]] inline int32_t writeRow(int32_t* cells, const Word* now,
                                               const Word* before) {
    const int32_t n = packed.size, words = packed.words;
    int32_t written = 0;
    for (int32_t w = 0, start = 0; w < words; ++w, start += wordBits) {
        Word changes = now[w] ^ before[w];
        if (w == words - 1)
            changes &= packed.lastMask;
        if (changes == 0)
            continue;
        ++written;
        if (start + wordBits <= n) {
            writeCells<streamed, Cells>(cells + start, now[w], wordBits);
            continue;
        }
        // The last word, which only part of a cache line may follow: not streamed.
        const int32_t whole = (n - start) / 8 * 8;
        writeCells<false, Four>(cells + start, now[w], whole);
        for (int32_t col = start + whole; col < n; ++col)
            if ((changes >> (col - start)) & 1)
                cells[col] = static_cast<int32_t>((now[w] >> (col - start)) & 1);
    }
    return written;
}

// One generation of the copy, written back into the map a vector of `Cells` at a time; returns
// the words written.
template <bool streamed, class Cells>
[[gnu::always_inline]] inline uint64_t stepAll(std::vector<int32_t*>& grid) {
    const int32_t n = packed.size;
    const int from = packed.current, to = 1 - from;
    uint64_t written = 0;
    for (int32_t r = 0; r < n; ++r) {
        const Word* above = packed.row(r == 0 ? n - 1 : r - 1, from);
        const Word* below = packed.row(r == n - 1 ? 0 : r + 1, from);
        const Word* middle = packed.row(r, from);
        Word* out = packed.row(r, to);
        stepRow(above, middle, below, out, packed.words);
        const int32_t words = writeRow<streamed, Cells>(grid[static_cast<size_t>(r)], out, middle);
        if (words != 0 && packed.changedRows != nullptr)
            packed.changedRows[r] = 1;
        written += static_cast<uint64_t>(words);
    }
    packed.current = to;
    // Only the AVX2 copy works in vectors of eight cells.
    pathTaken = {sizeof(Cells) == sizeof(Eight), false};
#if defined(STREAMED_STORES)
    pathTaken.streamed = streamed;
    // Streamed stores are not ordered with the ones that follow, the unlocking of mapMutex
    // among them, until fenced.
    if constexpr (streamed)
        _mm_sfence();
#endif
    return written;
}

uint64_t stepBaseline(std::vector<int32_t*>& grid, bool streamed) {
    return streamed ? stepAll<true, Four>(grid) : stepAll<false, Four>(grid);
}

#if defined(AVX2_COPY)
[[gnu::target("avx2")]] uint64_t stepAvx2(std::vector<int32_t*>& grid, bool streamed) {
    return streamed ? stepAll<true, Eight>(grid) : stepAll<false, Eight>(grid);
}
#endif

using Generation = uint64_t (*)(std::vector<int32_t*>&, bool);

Generation theGeneration() {
#if defined(AVX2_COPY)
    static const bool avx2 = __builtin_cpu_supports("avx2");
    if (avx2 && pinnedInstructions == Instructions::widest)
        return stepAvx2;
#endif
    return stepBaseline;
}

#if defined(STREAMED_STORES)
// The processor time this thread has used, in nanoseconds: what a generation costs, without the
// time the thread waited while another process had the core, which says nothing of the way it
// writes back.
int64_t threadTime() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return int64_t{t.tv_sec} * 1'000'000'000 + t.tv_nsec;
}
#endif

// Runs one generation the way pinned, or else the faster way as timed on this machine, and
// returns the words written.
uint64_t stepAndWrite(std::vector<int32_t*>& grid) {
    const Generation generation = theGeneration();
#if defined(STREAMED_STORES)
    if (packed.aligned && pinnedStores == Stores::fastest) {
        const auto side = static_cast<size_t>(packed.size);
        const bool streamed =
            streamsNext(storeChoice, side * side * sizeof(int32_t), lastLevelCacheBytes());
        const int64_t start = threadTime();
        const uint64_t written = generation(grid, streamed);
        noteGeneration(storeChoice, streamed, threadTime() - start, written);
        return written;
    }
#endif
    return generation(grid, packed.aligned && pinnedStores == Stores::streamed);
}

} // namespace

bool stepPacked(std::vector<int32_t*>& grid, int32_t n, uint64_t version, uint8_t* changedRows) {
    if (!inStep(grid, n, version))
        pack(grid, n);
    packed.changedRows = changedRows;
    const bool changed = stepAndWrite(grid) != 0;
    packed.version = version + 1;
    return changed;
}

void togglePacked(const std::vector<int32_t*>& grid, int32_t row, int32_t col, uint64_t version) {
    if (!inStep(grid, packed.size, version) || row >= packed.size || col >= packed.size)
        return;
    Word* words = packed.row(row);
    words[col / wordBits] ^= Word{1} << (col % wordBits);
    wrapRow(words);
    packed.version = version + 1;
}

void pinPackedPath(Instructions instructions, Stores stores) {
    pinnedInstructions = instructions;
    pinnedStores = stores;
}

PackedPath lastPackedPath() {
    return pathTaken;
}
