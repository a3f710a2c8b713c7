// The font and the four images under Res/, looked for in the working directory first and then
// where the program is installed. Only regular files are read, and a PNG is checked by its
// header before it is decoded, so no file under Res/ can block the start-up or cost more than
// a screen can show. A file that cannot be loaded is named on standard output, and the frames
// leave a gap where it would have gone.
#include "assets.h"

#include "image_bounds.h"
#include "screen.h"
#include "texts.h"

#include <SDL_image.h>

#include <array>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <optional>
#include <string_view>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>
#include <vector>

TTF_Font* RobotoFont = nullptr;
SDL_Texture* titleTexture = nullptr;
SDL_Texture* playButtonTexture = nullptr;
SDL_Texture* columnTexture = nullptr;
SDL_Texture* backgroundTexture = nullptr;

static constexpr int fontPointSize = 50;

static void reportMissing(const std::string& path) {
    std::printf("%s%s: %s\n", texts::loadFailed, path.c_str(), SDL_GetError());
}

// Where a file under Res/ is read from, and what was wrong with a place looked in before it
// that holds something under that name but cannot be read: a link loop, a folder closed to
// the user.
struct Found {
    std::string path;
    std::string passedOver;
    std::error_code why;
};

static Found findResource(const char* relative) {
    // The working directory first; then beside the executable in the build tree; under share/
    // next to bin/ once installed, which holds for any prefix given to `cmake --install`; last,
    // the prefix the build was set up for.
    std::vector<std::string> folders{""};
    if (char* base = SDL_GetBasePath()) {
        folders.push_back(base);
        folders.push_back(std::string(base) + "../share/torus-life/");
        SDL_free(base);
    }
    folders.push_back(std::string(texts::installedDataDir) + "/");
    Found found;
    for (const std::string& folder : folders) {
        std::error_code error;
        const std::string path = folder + relative;
        if (std::filesystem::exists(path, error)) {
            found.path = path;
            return found;
        }
        if (error && found.passedOver.empty()) {
            found.passedOver = path;
            found.why = error;
        }
    }
    found.path = relative;
    return found;
}

std::string resourcePath(const char* relative) {
    return findResource(relative).path;
}

// The path to read `relative` from, having said which file was taken from where when a place
// looked in first could not be read, as a missing file is said.
static std::string sourceOf(const char* relative) {
    const Found found = findResource(relative);
    if (!found.passedOver.empty() && found.path != found.passedOver)
        std::printf("%s%s: %s%s%s\n", texts::loadFailed, found.passedOver.c_str(),
                    found.why.message().c_str(), texts::takenFrom, found.path.c_str());
    return found.path;
}

// Opens `path` for reading if it is a regular file: a FIFO or a device under Res/ would block
// the start-up or never end. Null, with SDL's error set, otherwise.
static SDL_RWops* openRegularFile(const std::string& path) {
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        SDL_SetError("%s", std::strerror(errno));
        return nullptr;
    }
    struct stat status {};
    std::FILE* file = nullptr;
    if (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode) || !(file = fdopen(fd, "rb"))) {
        SDL_SetError("%s", texts::notAFile);
        close(fd);
        return nullptr;
    }
    return SDL_RWFromFP(file, SDL_TRUE);
}

// Pixels the images not yet loaded may still hold.
static uint64_t pixelsLeft = 0;

// Whether the PNG in `file` claims a size that `piece` can use on this screen. Its header says
// so before a single pixel is decoded; a few bytes claiming 65535 x 65535 would otherwise cost
// gigabytes, and whatever the header check cannot read is not handed to the decoder.
static bool sizeWithinBounds(SDL_RWops* file, Piece piece) {
    std::array<unsigned char, pngHeaderBytes> header{};
    const bool read = SDL_RWread(file, header.data(), header.size(), 1) == 1;
    SDL_RWseek(file, 0, RW_SEEK_SET);
    const std::optional<ImageSize> size = read ? pngHeaderSize(header.data()) : std::nullopt;
    if (!size) {
        SDL_SetError("%s", texts::notPngHeader);
        return false;
    }
    const auto largest = static_cast<uint32_t>(texts::largestImageSide);
    if (size->w > largest || size->h > largest) {
        SDL_SetError(texts::imageTooLarge, size->w, size->h, texts::largestImageSide);
        return false;
    }
    const ImageSize useful = largestUseful(piece, ScreenDimension.w, ScreenDimension.h);
    if (size->w > useful.w || size->h > useful.h) {
        SDL_SetError(texts::imageBeyondScreen, size->w, size->h, useful.w, useful.h);
        return false;
    }
    const uint64_t pixels = uint64_t{size->w} * size->h;
    if (pixels > pixelsLeft) {
        SDL_SetError(texts::imageBeyondBudget, size->w, size->h,
                     static_cast<unsigned long long>(pixelsLeft));
        return false;
    }
    pixelsLeft -= pixels;
    return true;
}

static SDL_Surface* loadPng(const std::string& path, Piece piece) {
    SDL_RWops* file = openRegularFile(path);
    if (!file)
        return nullptr;
    SDL_Surface* surface = sizeWithinBounds(file, piece) ? IMG_LoadPNG_RW(file) : nullptr;
    SDL_RWclose(file);
    return surface;
}

static SDL_Texture* loadTexture(const char* relative, Piece piece) {
    const std::string path = sourceOf(relative);
    SDL_Surface* surface = loadPng(path, piece);
    if (!surface) {
        reportMissing(path);
        return nullptr;
    }
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, surface);
    SDL_FreeSurface(surface);
    if (!texture)
        reportMissing(path);
    return texture;
}

static TTF_Font* openFont() {
    const std::string path = sourceOf(texts::fontFile);
    SDL_RWops* file = openRegularFile(path);
    TTF_Font* font = file ? TTF_OpenFontRW(file, 1, fontPointSize) : nullptr;
    if (!font)
        reportMissing(path);
    return font;
}

void loadAssets() {
    pixelsLeft = imagePixelBudget(ScreenDimension.w, ScreenDimension.h);
    RobotoFont = openFont();
    titleTexture = loadTexture(texts::titleImage, Piece::title);
    playButtonTexture = loadTexture(texts::playButtonImage, Piece::playButton);
    columnTexture = loadTexture(texts::columnImage, Piece::column);
    backgroundTexture = loadTexture(texts::backgroundImage, Piece::background);
}

SDL_Point textureSize(SDL_Texture* texture) {
    SDL_Point size{0, 0};
    if (texture)
        SDL_QueryTexture(texture, nullptr, nullptr, &size.x, &size.y);
    return size;
}
