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
