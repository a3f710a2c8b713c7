// The font and the four images under Res/, looked for in the working directory first and then
// where the program is installed. Only regular files are read, and a PNG is checked by its
// header before it is decoded, so no file under Res/ can block the start-up or cost more than
// a screen can show. A file that cannot be loaded is named on standard output, and the frames
// leave a gap where it would have gone.
#include "assets.h"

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

std::string resourcePath(const char* relative) {
    std::error_code error;
    if (std::filesystem::exists(relative, error))
        return relative;
    // Beside the executable in the build tree; under share/ next to bin/ once installed, which
    // holds for any prefix given to `cmake --install`; last, the prefix the build was set up for.
    std::vector<std::string> folders;
    if (char* base = SDL_GetBasePath()) {
        folders = {base, std::string(base) + "../share/torus-life/"};
        SDL_free(base);
    }
    folders.push_back(std::string(texts::installedDataDir) + "/");
    for (const std::string& folder : folders)
        if (std::filesystem::exists(folder + relative, error))
            return folder + relative;
    return relative;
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

// Whether the PNG in `file` claims a size a screen can use. Its header says so before a single
// pixel is decoded; a few bytes claiming 65535 x 65535 would otherwise cost gigabytes.
static bool sizeWithinBounds(SDL_RWops* file) {
    constexpr std::string_view signature = "\x89PNG\r\n\x1a\n";
    std::array<unsigned char, 24> header{};
    const bool read = SDL_RWread(file, header.data(), header.size(), 1) == 1;
    SDL_RWseek(file, 0, RW_SEEK_SET);
    // Not a PNG, or a short one: the decoder says what is wrong with it.
    if (!read || std::string_view(reinterpret_cast<const char*>(header.data()), 8) != signature)
        return true;
    const auto bigEndian = [&](size_t at) {
        return uint32_t{header[at]} << 24 | uint32_t{header[at + 1]} << 16 |
               uint32_t{header[at + 2]} << 8 | uint32_t{header[at + 3]};
    };
    const uint32_t w = bigEndian(16);
    const uint32_t h = bigEndian(20);
    const auto largest = static_cast<uint32_t>(texts::largestImageSide);
    if (w <= largest && h <= largest)
        return true;
    SDL_SetError(texts::imageTooLarge, w, h, texts::largestImageSide);
    return false;
}

static SDL_Surface* loadPng(const std::string& path) {
    SDL_RWops* file = openRegularFile(path);
    if (!file)
        return nullptr;
    SDL_Surface* surface = sizeWithinBounds(file) ? IMG_LoadPNG_RW(file) : nullptr;
    SDL_RWclose(file);
    return surface;
}

static SDL_Texture* loadTexture(const char* relative) {
    const std::string path = resourcePath(relative);
    SDL_Surface* surface = loadPng(path);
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
    const std::string path = resourcePath(texts::fontFile);
    SDL_RWops* file = openRegularFile(path);
    TTF_Font* font = file ? TTF_OpenFontRW(file, 1, fontPointSize) : nullptr;
    if (!font)
        reportMissing(path);
    return font;
}

void loadAssets() {
    RobotoFont = openFont();
    titleTexture = loadTexture(texts::titleImage);
    playButtonTexture = loadTexture(texts::playButtonImage);
    columnTexture = loadTexture(texts::columnImage);
    backgroundTexture = loadTexture(texts::backgroundImage);
}

SDL_Point textureSize(SDL_Texture* texture) {
    SDL_Point size{0, 0};
    if (texture)
        SDL_QueryTexture(texture, nullptr, nullptr, &size.x, &size.y);
    return size;
}
