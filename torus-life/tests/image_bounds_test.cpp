// The bounds on torus-life's images: the size a PNG header gives, read only where a PNG file
// must hold it, the largest image of each piece worth decoding on a screen and the pixels all
// four may hold, worked out by hand from where the frame draws each piece; and the images the
// build lays in Res/ within those bounds on every screen.
#include "crafted_png.h"
#include "image_bounds.h"
#include "texts.h"

#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <ostream>
#include <string>

// For failure messages; beside ImageSize, where they look for it.
static std::ostream& operator<<(std::ostream& out, const ImageSize& s) {
    return out << s.w << " x " << s.h;
}

namespace {

std::optional<ImageSize> sizeOf(std::string file) {
    file.resize(std::max(file.size(), pngHeaderBytes), '\0');
    return pngHeaderSize(reinterpret_cast<const unsigned char*>(file.data()));
}

TEST(ImageBounds, HeaderSizeIsReadOnlyFromAHeaderWhereAPngHoldsIt) {
    const std::string shortHeader = png::signature + png::bigEndian(12) + "IHDR" +
                                    png::bigEndian(20) + png::bigEndian(30) + "\x08\x06";
    const struct {
        const char* name;
        std::string file;
        std::optional<ImageSize> size;
    } cases[] = {
        {"20 x 30", png::claiming(20, 30), ImageSize{20, 30}},
        {"65535 x 1", png::claiming(65535, 1), ImageSize{65535, 1}},
        {"1 x 65535", png::claiming(1, 65535), ImageSize{1, 65535}},
        {"a chunk before the header",
         png::claiming(20000, 20000, png::chunk("paDd", std::string(10, '\0'))), std::nullopt},
        {"a header chunk of 12 bytes", shortHeader, std::nullopt},
        {"a chunk of a header's length before the header",
         png::claiming(20, 30, png::chunk("teXt", png::bigEndian(7) + png::bigEndian(9) + "xxxxx")),
         std::nullopt},
        {"the signature alone", png::signature, std::nullopt},
        {"a JPEG", std::string("\xff\xd8\xff\xe0\0\x10JFIF\0", 11), std::nullopt},
        {"nothing", "", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<ImageSize> size = sizeOf(c.file);
        EXPECT_EQ(size, c.size);
    }
}

std::optional<uint64_t> decodedOf(std::string file) {
    file.resize(std::max(file.size(), pngHeaderBytes), '\0');
    return pngDecodedBytes(reinterpret_cast<const unsigned char*>(file.data()));
}

std::string withHeader(uint32_t w, uint32_t h, char bitDepth, char colour, char interlace) {
    return png::signature + png::chunk("IHDR", png::bigEndian(w) + png::bigEndian(h) +
                                                   std::string{bitDepth, colour, 0, 0, interlace});
}

// What an image's rows inflate to, each with its filter byte, worked out by hand: whole bytes
// a row for the depths below a byte, the seven smaller images of an interlaced one, and none
// for a depth and colour type that do not go together.
TEST(ImageBounds, TheDataAHeaderSaysAnImageHoldsIsItsRowsWithTheirFilterBytes) {
    const struct {
        const char* name;
        std::string file;
        std::optional<uint64_t> bytes;
    } cases[] = {
        {"20 x 30 RGBA", withHeader(20, 30, 8, 6, 0), 30 * (1 + 80)},
        {"20 x 30 RGB of 16 bits", withHeader(20, 30, 16, 2, 0), 30 * (1 + 120)},
        {"9 x 2 palette of 1 bit", withHeader(9, 2, 1, 3, 0), 2 * (1 + 2)},
        {"5 x 3 grey of 4 bits", withHeader(5, 3, 4, 0, 0), 3 * (1 + 3)},
        {"3 x 1 grey and alpha", withHeader(3, 1, 8, 4, 0), 1 * (1 + 6)},
        // Passes of 1 x 1, 1 x 1, 2 x 1, 2 x 2, 4 x 2, 4 x 4 and 8 x 4 pixels.
        {"8 x 8 RGBA interlaced", withHeader(8, 8, 8, 6, 1), 5 + 5 + 9 + 18 + 34 + 68 + 132},
        // Only the first pass holds a pixel.
        {"1 x 1 RGBA interlaced", withHeader(1, 1, 8, 6, 1), 5},
        {"0 x 0", withHeader(0, 0, 8, 6, 0), 0},
        {"a depth of 3 bits", withHeader(20, 30, 3, 0, 0), std::nullopt},
        {"RGB of 4 bits", withHeader(20, 30, 4, 2, 0), std::nullopt},
        {"a palette of 16 bits", withHeader(20, 30, 16, 3, 0), std::nullopt},
        {"colour type 5", withHeader(20, 30, 8, 5, 0), std::nullopt},
        {"interlace method 2", withHeader(20, 30, 8, 6, 2), std::nullopt},
        {"no header", png::signature, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(decodedOf(c.file), c.bytes);
    }
    // Room for those bytes stored as they are, and a megabyte of other chunks.
    EXPECT_EQ(pngFileBound(0), 1u << 20);
    EXPECT_EQ(pngFileBound(8192 * 100), 8192 * 100 + 100 + (1u << 20));
}

// A PNG's data is inflated with a bound before the decoder sees it: data that inflates to what
// its header says, or a little more, passes, whatever chunks lie between its pieces; data that
// inflates further is stopped where it passes the bound, however far it would go; damaged data
// is left to the decoder. The file is left at its start for the decoder.
TEST(ImageBounds, TheDataIsInflatedNoFurtherThanTheHeaderSays) {
    const std::string rows(4096 * 1024, '\0');
    const std::string packed = png::deflated(rows);
    const std::string half = packed.substr(0, packed.size() / 2);
    const std::string rest = packed.substr(packed.size() / 2);
    const struct {
        const char* name;
        std::string data;
        uint64_t decoded;
        bool within;
    } cases[] = {
        {"as much as it says", png::chunk("IDAT", packed), rows.size(), true},
        {"a little more than it says", png::chunk("IDAT", packed), rows.size() - 4096, true},
        {"in two pieces with a chunk between",
         png::chunk("IDAT", half) + png::chunk("tEXt", "a\0b") + png::chunk("IDAT", rest),
         rows.size(), true},
        {"more than it says", png::chunk("IDAT", packed), rows.size() - 4097, false},
        {"more than it says, in two pieces",
         png::chunk("IDAT", half) + png::chunk("tEXt", "a\0b") + png::chunk("IDAT", rest),
         rows.size() / 2, false},
        {"a thousand times what it says", png::chunk("IDAT", packed), 4096, false},
        {"damaged", png::chunk("IDAT", std::string(64, '\xff')), 16, true},
        {"no data", "", 16, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string file =
            png::signature + png::header(1024, 1024) + c.data + png::chunk("IEND", "");
        std::FILE* stream = fmemopen(file.data(), file.size(), "rb");
        ASSERT_NE(stream, nullptr);
        EXPECT_EQ(pngDataWithin(stream, c.decoded), c.within);
        EXPECT_EQ(std::ftell(stream), 0);
        std::fclose(stream);
    }
}

// Twice what shows of each piece, at least 2048 and at most 16384 a side: the title at its
// own size above the middle line (W x H/2), the button at half size below it (2W x H), a
// column as wide as it is and stretched to H + 100, the background stretched to W x H. All
// four together: the screen's pixels and 3840 x 2160 more.
TEST(ImageBounds, EachPieceIsBoundByTwiceWhatTheFrameShowsOfIt) {
    const struct {
        int w, h;
        ImageSize title, playButton, column, background;
        uint64_t budget;
    } cases[] = {
        {1920, 1080, {3840, 2048}, {7680, 2160}, {3840, 2360}, {3840, 2160}, 10368000},
        {1024, 768, {2048, 2048}, {4096, 2048}, {2048, 2048}, {2048, 2048}, 9080832},
        {320, 16, {2048, 2048}, {2048, 2048}, {2048, 2048}, {2048, 2048}, 8299520},
        {3840, 2160, {7680, 2160}, {15360, 4320}, {7680, 4520}, {7680, 4320}, 16588800},
        {7680, 4320, {15360, 4320}, {16384, 8640}, {15360, 8840}, {15360, 8640}, 41472000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + " x " + std::to_string(c.h));
        EXPECT_EQ(largestUseful(Piece::title, c.w, c.h), c.title);
        EXPECT_EQ(largestUseful(Piece::playButton, c.w, c.h), c.playButton);
        EXPECT_EQ(largestUseful(Piece::column, c.w, c.h), c.column);
        EXPECT_EQ(largestUseful(Piece::background, c.w, c.h), c.background);
        EXPECT_EQ(imagePixelBudget(c.w, c.h), c.budget);
    }
}

// The build's own images serve every screen from the smallest to 8K, one by one and together.
TEST(ImageBounds, TheBuildsImagesFitEveryScreen) {
    const struct {
        const char* file;
        Piece piece;
    } images[] = {
        {texts::titleImage, Piece::title},
        {texts::playButtonImage, Piece::playButton},
        {texts::columnImage, Piece::column},
        {texts::backgroundImage, Piece::background},
    };
    for (const SDL_Point screen : {SDL_Point{320, 16}, SDL_Point{1024, 768}, SDL_Point{1280, 1024},
                                   SDL_Point{1920, 1080}, SDL_Point{7680, 4320}}) {
        SCOPED_TRACE(std::to_string(screen.x) + " x " + std::to_string(screen.y));
        uint64_t pixels = 0;
        for (const auto& image : images) {
            SCOPED_TRACE(image.file);
            SDL_Surface* loaded = IMG_Load(image.file);
            ASSERT_NE(loaded, nullptr) << SDL_GetError();
            const ImageSize bound = largestUseful(image.piece, screen.x, screen.y);
            EXPECT_LE(static_cast<uint32_t>(loaded->w), bound.w);
            EXPECT_LE(static_cast<uint32_t>(loaded->h), bound.h);
            pixels += static_cast<uint64_t>(loaded->w) * static_cast<uint64_t>(loaded->h);
            SDL_FreeSurface(loaded);
        }
        EXPECT_LE(pixels, imagePixelBudget(screen.x, screen.y));
    }
}

} // namespace
