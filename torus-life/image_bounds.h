// What an image under Res/ may cost, known from its PNG header before a pixel is decoded. A
// screen never shows more of an image than the frame draws of it, so each image is bounded by
// a small multiple of that, and the four together by a count of pixels the screen can use:
// whatever Res/ holds, start-up then stays within a second and a few hundred megabytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <optional>

// Bytes from the start of a PNG file that hold its header: the signature and the IHDR chunk up
// to its checksum.
inline constexpr size_t pngHeaderBytes = 29;

struct ImageSize {
    uint32_t w = 0, h = 0;
    bool operator==(const ImageSize&) const = default;
};

// The size a PNG file's header gives, from its first pngHeaderBytes bytes; nothing when they
// are not the PNG signature followed by an IHDR chunk of the length IHDR has, which a PNG file
// must start with.
std::optional<ImageSize> pngHeaderSize(const unsigned char* start);

// What the pixel rows of the PNG whose header starts at `start` inflate to, the filter byte
// of each row and the seven passes of an interlaced image counted: what its header says it
// holds. Nothing when the header is not a PNG's, or gives a depth and colour type that no PNG
// has.
std::optional<uint64_t> pngDecodedBytes(const unsigned char* start);

// The longest file worth reading for an image that inflates to `decoded` bytes: those bytes
// stored without compression, which deflate never does worse than, and a megabyte of other
// chunks (a colour profile, text).
uint64_t pngFileBound(uint64_t decoded);

// Reads the chunks of the PNG `file` from its start, inflating its image data, and gives up
// as soon as that holds more than `decoded` bytes and a few more; `file` is left at its start.
// True unless it did: a damaged file is left to the decoder, which says what is wrong with it.
bool pngDataWithin(std::FILE* file, uint64_t decoded);

enum class Piece { title, playButton, column, background };

// Largest image of `piece` worth decoding for a w x h screen: twice what the frame can draw of
// it each way, at least 2048 a side (so that any image made for a common screen serves a small
// one), and never more than texts::largestImageSide.
ImageSize largestUseful(Piece piece, int w, int h);
// Pixels the four images may hold together on a w x h screen: the screen's, for a background
// of its size, and a 3840 x 2160 image's more.
uint64_t imagePixelBudget(int w, int h);
