// The tiles painted into a window-sized streaming texture.
#include "texture_tuiles.h"

#include "affichage.h"
#include "monde.h"

#include <algorithm>
#include <cstring>

static SDL_Texture* texture = nullptr;
// What the texture was made for; another renderer or size makes it again.
static SDL_Renderer* proprietaire = nullptr;
static int largeurTexture = 0, hauteurTexture = 0;

void libereTextureTuiles() {
    if (texture != nullptr)
        SDL_DestroyTexture(texture);
    texture = nullptr;
    proprietaire = nullptr;
}

static bool prepareTexture() {
    if (texture != nullptr && proprietaire == renderer && largeurTexture == width &&
        hauteurTexture == height)
        return true;
    libereTextureTuiles();
    texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                width, height);
    if (texture == nullptr)
        return false;
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
    proprietaire = renderer;
    largeurTexture = width;
    hauteurTexture = height;
    return true;
}

// Alpha as well, so that even a target that keeps it gets the bytes the filled rectangles give.
static constexpr std::uint32_t pixelDe(const SDL_Color& c) {
    return static_cast<std::uint32_t>(c.a) << 24 | static_cast<std::uint32_t>(c.r) << 16 |
           static_cast<std::uint32_t>(c.g) << 8 | c.b;
}

static constexpr std::uint32_t pixelFond = pixelDe(couleurFond);
static constexpr std::uint32_t pixelMorte = pixelDe(couleurMorte);
static constexpr std::uint32_t pixelVivante = pixelDe(couleurVivante);

// A cell that is neither dead nor live, with the colour it is drawn in.
struct TuileInconnue {
    int x, y;
    std::uint32_t pixel;
};

// The tile drawn before a cell is the one above it, or the last of the column to its left, or
// none for the very first cell, which then shows the ground. When that tile is itself an
// unknown one, it comes just before in the list, whose order is the drawing order.
static std::vector<TuileInconnue> couleursInconnues(std::int32_t** monde,
                                                    const std::vector<Position>& inconnues) {
    const int n = taille_monde_delimitee;
    std::vector<TuileInconnue> tuiles;
    for (const auto& p : inconnues) {
        std::uint32_t pixel = pixelFond;
        if (p.x > 0 || p.y > 0) {
            const int px = p.y > 0 ? p.x : p.x - 1, py = p.y > 0 ? p.y - 1 : n - 1;
            const std::int32_t avant = monde[px][py];
            pixel = avant == 0 ? pixelMorte : avant == 1 ? pixelVivante : tuiles.back().pixel;
        }
        tuiles.push_back({p.x, p.y, pixel});
    }
    // Painted row by row.
    std::stable_sort(tuiles.begin(), tuiles.end(),
                     [](const TuileInconnue& a, const TuileInconnue& b) { return a.y < b.y; });
    return tuiles;
}

// One row of pixels through the tiles of cell row `y`. Unknown cells are painted as dead here
// and then over.
static void peinsLigne(std::int32_t** monde, int y, int largeur, std::uint32_t* ligne) {
    const int n = taille_monde_delimitee;
    std::uint32_t* p = ligne;
    for (int x = 0; x < n; ++x) {
        const std::uint32_t pixel = monde[x][y] == 1 ? pixelVivante : pixelMorte;
        p = std::fill_n(p, largeur - 2, pixel);
        *p++ = pixelFond;
        *p++ = pixelFond;
    }
}

static std::vector<std::uint32_t> ligneTuiles, ligneFond;

static void peinsTexture(std::int32_t** monde, const std::vector<TuileInconnue>& inconnues,
                         unsigned char* pixels, int pitch) {
    const int n = taille_monde_delimitee;
    const int largeur = quelleTaillePourLesCases(width, n);
    const int hauteur = quelleTaillePourLesCases(height, n);
    const auto octetsLigne = static_cast<std::size_t>(width) * sizeof(std::uint32_t);
    ligneTuiles.assign(static_cast<std::size_t>(width), pixelFond);
    ligneFond.assign(static_cast<std::size_t>(width), pixelFond);
    auto rangee = [&](int y) { return pixels + static_cast<std::ptrdiff_t>(y) * pitch; };
    auto inconnue = inconnues.begin();
    for (int y = 0; y < n; ++y) {
        peinsLigne(monde, y, largeur, ligneTuiles.data());
        for (; inconnue != inconnues.end() && inconnue->y == y; ++inconnue)
            std::fill_n(ligneTuiles.data() + inconnue->x * largeur, largeur - 2, inconnue->pixel);
        for (int r = 0; r < hauteur; ++r)
            std::memcpy(rangee(y * hauteur + r),
                        r < hauteur - 2 ? ligneTuiles.data() : ligneFond.data(), octetsLigne);
    }
    for (int y = n * hauteur; y < height; ++y)
        std::memcpy(rangee(y), ligneFond.data(), octetsLigne);
}

bool dessineParTexture(std::int32_t** monde, const std::vector<Position>& inconnues) {
    if (!prepareTexture())
        return false;
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(texture, nullptr, &pixels, &pitch) != 0)
        return false;
    peinsTexture(monde, couleursInconnues(monde, inconnues), static_cast<unsigned char*>(pixels),
                 pitch);
    SDL_UnlockTexture(texture);
    // The window size the events gave may lag behind the renderer's own, which the ground must
    // still cover.
    int sortieL = 0, sortieH = 0;
    SDL_GetRendererOutputSize(renderer, &sortieL, &sortieH);
    if (sortieL > width || sortieH > height)
        effaceEcran();
    const SDL_Rect cible = {0, 0, width, height};
    return SDL_RenderCopy(renderer, texture, nullptr, &cible) == 0;
}
