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
