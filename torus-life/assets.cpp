// The font and the four images under Res/, looked for in the working directory first and then
// where the program is installed. Only regular files are read, and a PNG is checked by its
// header before it is decoded, so no file under Res/ can block the start-up or cost more than
// a screen can show. A file that cannot be loaded is named on standard output, and the frames
// leave a gap where it would have gone.
#include "assets.h"

#include "image_bounds.h"
#include "quoted_name.h"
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
    std::printf("%s%s: %s\n", texts::loadFailed, quotedName(path).c_str(), SDL_GetError());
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
        std::printf("%s%s: %s%s%s\n", texts::loadFailed, quotedName(found.passedOver).c_str(),
                    found.why.message().c_str(), texts::takenFrom, quotedName(found.path).c_str());
    return found.path;
}

// Opens `path` for reading if it is a regular file: a FIFO or a device under Res/ would block
// the start-up or never end. Null, with SDL's error set, otherwise; `length` is its length.
static std::FILE* openRegularFile(const std::string& path, uint64_t& length) {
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
    length = static_cast<uint64_t>(status.st_size);
    return file;
}

// Pixels the images not yet loaded may still hold.
static uint64_t pixelsLeft = 0;

// Whether the PNG in `file` claims a size that `piece` can use on this screen, and holds no
// more than that size needs. Its header says so before a single pixel is decoded; a few bytes
// claiming 65535 x 65535 would otherwise cost gigabytes, chunks of gigabytes beside one pixel
// minutes of reading, and a stream that inflates a thousandfold minutes of inflating. Whatever
// the header check cannot read is not handed to the decoder.
static bool sizeWithinBounds(std::FILE* file, uint64_t length, Piece piece) {
    std::array<unsigned char, pngHeaderBytes> header{};
    const bool read = std::fread(header.data(), header.size(), 1, file) == 1;
    std::rewind(file);
    const std::optional<ImageSize> size = read ? pngHeaderSize(header.data()) : std::nullopt;
    const std::optional<uint64_t> decoded = read ? pngDecodedBytes(header.data()) : std::nullopt;
    if (!size || !decoded) {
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
    if (length > pngFileBound(*decoded)) {
        SDL_SetError(texts::imageFileTooLong, static_cast<unsigned long long>(length),
                     static_cast<unsigned long long>(pngFileBound(*decoded)), size->w, size->h);
        return false;
    }
    if (!pngDataWithin(file, *decoded)) {
        SDL_SetError(texts::imageDataTooLong, static_cast<unsigned long long>(*decoded), size->w,
                     size->h);
        return false;
    }
    pixelsLeft -= pixels;
    return true;
}

static SDL_Surface* loadPng(const std::string& path, Piece piece) {
    uint64_t length = 0;
    std::FILE* file = openRegularFile(path, length);
    if (!file)
        return nullptr;
    if (!sizeWithinBounds(file, length, piece)) {
        std::fclose(file);
        return nullptr;
    }
    SDL_RWops* stream = SDL_RWFromFP(file, SDL_TRUE);
    if (!stream) {
        std::fclose(file);
        return nullptr;
    }
    SDL_Surface* surface = IMG_LoadPNG_RW(stream);
    SDL_RWclose(stream);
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

// A font file longer than this is none that a frame needs: the largest fonts of whole
// scripts (CJK) are a few tens of megabytes.
static constexpr uint64_t longestFont = uint64_t{64} << 20;

static TTF_Font* openFont() {
    const std::string path = sourceOf(texts::fontFile);
    uint64_t length = 0;
    std::FILE* file = openRegularFile(path, length);
    if (file && length > longestFont) {
        SDL_SetError(texts::fontFileTooLong, static_cast<unsigned long long>(length),
                     static_cast<unsigned long long>(longestFont));
        std::fclose(file);
        file = nullptr;
    }
    SDL_RWops* stream = file ? SDL_RWFromFP(file, SDL_TRUE) : nullptr;
    if (file && !stream)
        std::fclose(file);
    TTF_Font* font = stream ? TTF_OpenFontRW(stream, 1, fontPointSize) : nullptr;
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
