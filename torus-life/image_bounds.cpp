// The bounds on torus-life's images, from the places the frame pieces draw them: the title at
// its own size above the middle line, the play button at half its size below it, the columns
// stretched to the screen's height and 50 pixels past each edge, and the background stretched
// over the whole screen.
#include "image_bounds.h"

#include "column_overhang.h"
#include "texts.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <zlib.h>

static constexpr uint32_t leastBound = 2048;
// Beyond a background the size of the screen, what the other images may hold together: a
// 3840 x 2160 image's worth.
static constexpr uint64_t otherImagesPixels = uint64_t{3840} * 2160;
// How much larger than what shows an image may be: a picture made for a screen twice as
// large in each direction still serves.
static constexpr uint32_t spare = 2;

static uint32_t bigEndian(const unsigned char* at) {
    return uint32_t{at[0]} << 24 | uint32_t{at[1]} << 16 | uint32_t{at[2]} << 8 | uint32_t{at[3]};
}

std::optional<ImageSize> pngHeaderSize(const unsigned char* start) {
    constexpr std::string_view signature = "\x89PNG\r\n\x1a\nIHDR";
    constexpr uint32_t ihdrLength = 13;
    const std::string_view read(reinterpret_cast<const char*>(start), pngHeaderBytes);
    if (read.substr(0, 8) != signature.substr(0, 8) || bigEndian(start + 8) != ihdrLength ||
        read.substr(12, 4) != signature.substr(8))
        return std::nullopt;
    return ImageSize{bigEndian(start + 16), bigEndian(start + 20)};
}

// Bits a pixel takes for each PNG colour type and bit depth: none where they do not go
// together.
static int bitsPerPixel(unsigned bitDepth, unsigned colour) {
    const bool anyDepth =
        bitDepth == 1 || bitDepth == 2 || bitDepth == 4 || bitDepth == 8 || bitDepth == 16;
    const bool wholeBytes = bitDepth == 8 || bitDepth == 16;
    switch (colour) {
    case 0: // grey
        return anyDepth ? static_cast<int>(bitDepth) : 0;
    case 3: // palette
        return anyDepth && bitDepth != 16 ? static_cast<int>(bitDepth) : 0;
    case 2: // red, green, blue
        return wholeBytes ? 3 * static_cast<int>(bitDepth) : 0;
    case 4: // grey, alpha
        return wholeBytes ? 2 * static_cast<int>(bitDepth) : 0;
    case 6: // red, green, blue, alpha
        return wholeBytes ? 4 * static_cast<int>(bitDepth) : 0;
    default:
        return 0;
    }
}

// Rows of `w` pixels, each with its filter byte.
static uint64_t rowsBytes(uint64_t w, uint64_t h, int bits) {
    return w == 0 || h == 0 ? 0 : h * (1 + (w * static_cast<uint64_t>(bits) + 7) / 8);
}

std::optional<uint64_t> pngDecodedBytes(const unsigned char* start) {
    const std::optional<ImageSize> size = pngHeaderSize(start);
    const int bits = bitsPerPixel(start[24], start[25]);
    const unsigned interlace = start[28];
    if (!size || bits == 0 || interlace > 1)
        return std::nullopt;
    if (interlace == 0)
        return rowsBytes(size->w, size->h, bits);
    // Adam7: each pass a smaller image of its own, from its first column and row, every
    // so many columns and rows.
    struct Pass {
        uint64_t x, y, dx, dy;
    };
    constexpr Pass passes[] = {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4},
                               {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}};
    uint64_t bytes = 0;
    for (const Pass& p : passes) {
        const uint64_t w = size->w > p.x ? (size->w - p.x + p.dx - 1) / p.dx : 0;
        const uint64_t h = size->h > p.y ? (size->h - p.y + p.dy - 1) / p.dy : 0;
        bytes += rowsBytes(w, h, bits);
    }
    return bytes;
}

uint64_t pngFileBound(uint64_t decoded) {
    // Deflate's stored blocks add 5 bytes to each 65535; zlib adds 6 bytes to the stream, and
    // each chunk 12.
    constexpr uint64_t otherChunks = uint64_t{1} << 20;
    return decoded + decoded / 8192 + otherChunks;
}

enum class Inflated { goesOn, ended, beyondLimit };

// Feeds the `length` bytes of an IDAT chunk to `stream`, counting what they inflate to into
// `inflated`. The stream ends with its own end, a damaged byte or the file's end.
static Inflated inflateChunk(std::FILE* file, uint32_t length, z_stream& stream, uint64_t& inflated,
                             uint64_t limit) {
    std::array<unsigned char, 16384> in{};
    std::array<unsigned char, 65536> out{};
    while (length > 0) {
        const size_t want = std::min<size_t>(length, in.size());
        if (std::fread(in.data(), 1, want, file) != want)
            return Inflated::ended;
        length -= static_cast<uint32_t>(want);
        stream.next_in = in.data();
        stream.avail_in = static_cast<uInt>(want);
        while (stream.avail_in > 0) {
            stream.next_out = out.data();
            stream.avail_out = static_cast<uInt>(out.size());
            const int result = inflate(&stream, Z_NO_FLUSH);
            inflated += out.size() - stream.avail_out;
            if (inflated > limit)
                return Inflated::beyondLimit;
            if (result != Z_OK)
                return Inflated::ended;
        }
    }
    return Inflated::goesOn;
}

bool pngDataWithin(std::FILE* file, uint64_t decoded) {
    // A stream a little longer than its rows costs nothing, and some writers leave one.
    const uint64_t limit = decoded + 4096;
    // No chunk is longer; a longer one is damage, left to the decoder.
    constexpr uint32_t longestChunk = 0x7FFFFFFF;
    z_stream stream{};
    if (inflateInit(&stream) != Z_OK)
        return true;
    uint64_t inflated = 0;
    Inflated state = Inflated::goesOn;
    std::fseek(file, 8, SEEK_SET);
    while (state == Inflated::goesOn) {
        unsigned char head[8];
        if (std::fread(head, 1, sizeof head, file) != sizeof head)
            break;
        const uint32_t length = bigEndian(head);
        const std::string_view type(reinterpret_cast<const char*>(head + 4), 4);
        if (type == "IEND" || length > longestChunk)
            break;
        if (type == "IDAT")
            state = inflateChunk(file, length, stream, inflated, limit);
        else if (fseeko(file, static_cast<off_t>(length), SEEK_CUR) != 0)
            break;
        // The checksum.
        if (fseeko(file, 4, SEEK_CUR) != 0)
            break;
    }
    inflateEnd(&stream);
    std::rewind(file);
    return state != Inflated::beyondLimit;
}

static uint32_t bound(uint64_t shown) {
    const uint64_t useful = std::max<uint64_t>(shown * spare, leastBound);
    return static_cast<uint32_t>(std::min<uint64_t>(useful, texts::largestImageSide));
}

ImageSize largestUseful(Piece piece, int w, int h) {
    const auto sw = static_cast<uint64_t>(std::max(w, 0));
    const auto sh = static_cast<uint64_t>(std::max(h, 0));
    // Most of each image the frame can show, as width and height of the image itself.
    std::array<uint64_t, 2> shown{sw, sh};
    switch (piece) {
    case Piece::title:
        shown = {sw, sh / 2};
        break;
    case Piece::playButton:
        shown = {2 * sw, sh};
        break;
    case Piece::column:
        shown = {sw, sh + 2 * columnOverhang};
        break;
    case Piece::background:
        break;
    }
    return {bound(shown[0]), bound(shown[1])};
}

uint64_t imagePixelBudget(int w, int h) {
    const auto screen =
        static_cast<uint64_t>(std::max(w, 0)) * static_cast<uint64_t>(std::max(h, 0));
    return screen + otherImagesPixels;
}
