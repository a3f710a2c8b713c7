// frame_floor: the least a frame can cost with the renderer SDL gives a window, as a yardstick
// for the programs' own frames, measured on the same display in the same run. Three minimal
// SDL programs in one:
//   frame_floor clear W H FRAMES        clear a W x H window and present it, FRAMES times
//   frame_floor stretch W H N FRAMES    upload an N x N texture, copy it stretched over the
//                                       largest multiple of N that fits, and present
//   frame_floor keys                    a full-screen window that clears itself in the other
//                                       of two colours and presents at each key press, for
//                                       bench/key_latency; any key but the arrows quits
//   frame_floor copy-keys               the same window, which at each key press changes three
//                                       rows of a texture of its size and copies the texture
//                                       unscaled, as torus-life's game scene does
// The timed modes print the median time of a frame in milliseconds. The renderer is the one
// the programs ask for (SDL's default, or its software path by SDL_RENDER_DRIVER).
#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

SDL_Renderer* openRenderer(SDL_Window* window, Uint32 flags) {
    if (window == nullptr)
        return nullptr;
    return SDL_CreateRenderer(window, -1, flags);
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

// Times `frames` calls of `frame`, after one untimed call that makes whatever it makes.
template <typename Frame> void timeFrames(SDL_Renderer* renderer, int frames, Frame frame) {
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(renderer, &info);
    frame(0);
    std::vector<double> ms;
    for (int i = 1; i <= frames; ++i) {
        const auto start = Clock::now();
        frame(i);
        ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        SDL_PumpEvents();
    }
    std::printf("%s %.3f ms\n", info.name, median(ms));
}

int clearAndPresent(SDL_Renderer* renderer, int frames) {
    timeFrames(renderer, frames, [&](int i) {
        SDL_SetRenderDrawColor(renderer, 0, static_cast<Uint8>(i % 2 * 255), 158, 255);
        SDL_RenderClear(renderer);
        SDL_RenderPresent(renderer);
    });
    return 0;
}

// Every frame uploads the whole texture, with other texels than the frame before.
int stretchedTexture(SDL_Renderer* renderer, int w, int h, int n, int frames) {
    SDL_Texture* texture =
        SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, n, n);
    if (texture == nullptr) {
        std::fprintf(stderr, "frame_floor: %s\n", SDL_GetError());
        return 1;
    }
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeNearest);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
    std::vector<Uint32> texels(static_cast<size_t>(n) * static_cast<size_t>(n));
    const SDL_Rect grid{0, 0, w / n * n, h / n * n};
    timeFrames(renderer, frames, [&](int i) {
        for (size_t t = 0; t < texels.size(); ++t)
            texels[t] = (t + static_cast<size_t>(i)) % 3 == 0 ? 0xFF000000u : 0xFFFFFFFFu;
        SDL_UpdateTexture(texture, nullptr, texels.data(), n * 4);
        SDL_SetRenderDrawColor(renderer, 0, 16, 158, 255);
        SDL_RenderClear(renderer);
        SDL_RenderCopy(renderer, texture, nullptr, &grid);
        SDL_RenderPresent(renderer);
    });
    return 0;
}

// Draws a frame with `frame(white)` when the window is shown and at each arrow key, which
// flips `white`; any other key quits.
template <typename Frame> int frameAtEachKey(Frame frame) {
    bool white = true;
    for (SDL_Event event; SDL_WaitEvent(&event);) {
        if (event.type == SDL_QUIT)
            return 0;
        if (event.type == SDL_KEYDOWN) {
            const SDL_Keycode key = event.key.keysym.sym;
            if (key != SDLK_RIGHT && key != SDLK_LEFT && key != SDLK_UP && key != SDLK_DOWN)
                return 0;
            white = !white;
        } else if (event.type != SDL_WINDOWEVENT) {
            continue;
        }
        frame(white);
    }
    return 0;
}

int colourAtEachKey(SDL_Renderer* renderer) {
    return frameAtEachKey([&](bool white) {
        const Uint8 v = white ? 255 : 0;
        SDL_SetRenderDrawColor(renderer, v, v, v, 255);
        SDL_RenderClear(renderer);
        SDL_RenderPresent(renderer);
    });
}

// A texture of the window's size, in the format torus-life gives its game scene, filled with
// texels that vary from one to the next, and three rows across the middle that each frame
// paints in the other colour before copying the whole texture unscaled, as torus-life copies
// its scene, and presenting.
int copyAtEachKey(SDL_Renderer* renderer) {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer, &w, &h);
    const bool xrgb =
        SDL_GetWindowPixelFormat(SDL_RenderGetWindow(renderer)) == SDL_PIXELFORMAT_XRGB8888;
    SDL_Texture* texture =
        SDL_CreateTexture(renderer, xrgb ? SDL_PIXELFORMAT_XRGB8888 : SDL_PIXELFORMAT_ARGB8888,
                          SDL_TEXTUREACCESS_TARGET, w, h);
    if (texture == nullptr) {
        std::fprintf(stderr, "frame_floor: %s\n", SDL_GetError());
        return 1;
    }
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
    std::vector<Uint32> texels(static_cast<size_t>(w) * static_cast<size_t>(h));
    for (size_t t = 0; t < texels.size(); ++t)
        texels[t] = 0xFF000000u | static_cast<Uint32>(t * 2654435761u) >> 8;
    SDL_UpdateTexture(texture, nullptr, texels.data(), w * 4);
    const SDL_Rect rows{0, h / 2 - 1, w, 3};
    const SDL_Rect window{0, 0, w, h};
    return frameAtEachKey([&](bool white) {
        std::fill_n(texels.begin(), 3 * w, white ? 0xFFFFFFFFu : 0xFF000000u);
        SDL_UpdateTexture(texture, &rows, texels.data(), w * 4);
        SDL_RenderCopy(renderer, texture, nullptr, &window);
        SDL_RenderPresent(renderer);
    });
}

} // namespace

int main(int argc, char** argv) {
    const bool clear = argc == 5 && std::strcmp(argv[1], "clear") == 0;
    const bool stretch = argc == 6 && std::strcmp(argv[1], "stretch") == 0;
    const bool keys = argc == 2 && std::strcmp(argv[1], "keys") == 0;
    const bool copyKeys = argc == 2 && std::strcmp(argv[1], "copy-keys") == 0;
    if (!clear && !stretch && !keys && !copyKeys) {
        std::fputs(
            "usage: frame_floor clear W H FRAMES | stretch W H N FRAMES | keys | copy-keys\n",
            stderr);
        return 2;
    }
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "frame_floor: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    if (keys || copyKeys) {
        // As torus-life asks for its window and renderer.
        SDL_DisplayMode mode{};
        SDL_GetCurrentDisplayMode(0, &mode);
        window = SDL_CreateWindow(
            "frame_floor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, mode.w, mode.h,
            SDL_WINDOW_FULLSCREEN_DESKTOP | SDL_WINDOW_INPUT_GRABBED | SDL_WINDOW_SHOWN);
        renderer = openRenderer(window, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC |
                                            SDL_RENDERER_TARGETTEXTURE);
    } else {
        // As bounded-life asks for its window and renderer.
        window = SDL_CreateWindow("frame_floor", 0, 0, std::atoi(argv[2]), std::atoi(argv[3]), 0);
        renderer = openRenderer(window, SDL_RENDERER_ACCELERATED);
    }
    if (renderer == nullptr) {
        std::fprintf(stderr, "frame_floor: %s\n", SDL_GetError());
        return 1;
    }
    int status = 0;
    if (clear)
        status = clearAndPresent(renderer, std::atoi(argv[4]));
    else if (stretch)
        status = stretchedTexture(renderer, std::atoi(argv[2]), std::atoi(argv[3]),
                                  std::atoi(argv[4]), std::atoi(argv[5]));
    else if (keys)
        status = colourAtEachKey(renderer);
    else
        status = copyAtEachKey(renderer);
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return status;
}
