// The tiles painted into a streaming texture and put on the screen in one call.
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

// A copy between textures and windows of one format is a plain copy of memory; the pixels
// below are written for either of these two.
static Uint32 formatTexture() {
    SDL_Window* fenetre = SDL_RenderGetWindow(renderer);
    if (fenetre != nullptr && SDL_GetWindowPixelFormat(fenetre) == SDL_PIXELFORMAT_XRGB8888)
        return SDL_PIXELFORMAT_XRGB8888;
    return SDL_PIXELFORMAT_ARGB8888;
}

static bool prepareTexture(int largeur, int hauteur) {
    if (texture != nullptr && proprietaire == renderer && largeurTexture == largeur &&
        hauteurTexture == hauteur)
        return true;
    libereTextureTuiles();
    texture =
        SDL_CreateTexture(renderer, formatTexture(), SDL_TEXTUREACCESS_STREAMING, largeur, hauteur);
    if (texture == nullptr)
        return false;
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeNearest);
    proprietaire = renderer;
    largeurTexture = largeur;
    hauteurTexture = hauteur;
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

// The geometry of one frame and the cells to paint over.
struct Trame {
    int n, largeur, hauteur; // world side, cell width and height
    std::vector<TuileInconnue> inconnues;
};

// One row of pixels through the tiles of cell row `y`, grid lines included: n cells of
// `largeur` pixels. `inconnue` walks the unknown cells, which are painted as dead and then
// over.
static void peinsLigne(std::int32_t** monde, const Trame& trame, int y,
                       std::vector<TuileInconnue>::const_iterator& inconnue, std::uint32_t* ligne) {
    std::uint32_t* p = ligne;
    for (int x = 0; x < trame.n; ++x) {
        p = std::fill_n(p, trame.largeur - 2, monde[x][y] == 1 ? pixelVivante : pixelMorte);
        *p++ = pixelFond;
        *p++ = pixelFond;
    }
    for (; inconnue != trame.inconnues.end() && inconnue->y == y; ++inconnue)
        std::fill_n(ligne + inconnue->x * trame.largeur, trame.largeur - 2, inconnue->pixel);
}

static unsigned char* rangee(void* pixels, int pitch, int y) {
    return static_cast<unsigned char*>(pixels) + static_cast<std::ptrdiff_t>(y) * pitch;
}

// SDL's software renderer reads a texture where it lies, with no upload, but scales a copy by
// stepping through the source in 16.16 fixed point, which can land a pixel off on wide cells:
// it gets the whole window, each tile row copied down its cell and the ground around.
static std::vector<std::uint32_t> ligneTuiles, ligneFond;

static void peinsFenetre(std::int32_t** monde, const Trame& trame, void* pixels, int pitch) {
    const auto octetsLigne = static_cast<std::size_t>(width) * sizeof(std::uint32_t);
    ligneTuiles.assign(static_cast<std::size_t>(width), pixelFond);
    ligneFond.assign(static_cast<std::size_t>(width), pixelFond);
    auto inconnue = trame.inconnues.cbegin();
    for (int y = 0; y < trame.n; ++y) {
        peinsLigne(monde, trame, y, inconnue, ligneTuiles.data());
        for (int r = 0; r < trame.hauteur; ++r)
            std::memcpy(rangee(pixels, pitch, y * trame.hauteur + r),
                        r < trame.hauteur - 2 ? ligneTuiles.data() : ligneFond.data(), octetsLigne);
    }
    for (int y = trame.n * trame.hauteur; y < height; ++y)
        std::memcpy(rangee(pixels, pitch, y), ligneFond.data(), octetsLigne);
}

// Other renderers pay for every byte they upload and every pixel they fill: they get one
// texture row per cell row, which a quad stretches down the tiles' height over the ground.
// Across, the copy is pixel for pixel; down, every pixel samples the middle of its texture
// row, so both land exactly.
static void peinsRangees(std::int32_t** monde, const Trame& trame, void* pixels, int pitch) {
    auto inconnue = trame.inconnues.cbegin();
    for (int y = 0; y < trame.n; ++y)
        peinsLigne(monde, trame, y, inconnue,
                   reinterpret_cast<std::uint32_t*>(rangee(pixels, pitch, y)));
}

static std::vector<SDL_Vertex> quads;

static bool etireRangees(const Trame& trame) {
    const auto f = [](int v) { return static_cast<float>(v); };
    const float droite = f(trame.n * trame.largeur);
    constexpr SDL_Color blanc = {255, 255, 255, 255};
    quads.clear();
    for (int y = 0; y < trame.n; ++y) {
        const float haut = f(y * trame.hauteur), bas = f(y * trame.hauteur + trame.hauteur - 2);
        const float v = (f(y) + 0.5f) / f(trame.n);
        const SDL_Vertex coins[] = {{{0, haut}, blanc, {0, v}},     {{droite, haut}, blanc, {1, v}},
                                    {{0, bas}, blanc, {0, v}},      {{droite, haut}, blanc, {1, v}},
                                    {{droite, bas}, blanc, {1, v}}, {{0, bas}, blanc, {0, v}}};
        quads.insert(quads.end(), std::begin(coins), std::end(coins));
    }
    effaceEcran();
    return SDL_RenderGeometry(renderer, texture, quads.data(), static_cast<int>(quads.size()),
                              nullptr, 0) == 0;
}

static bool rendererLogiciel() {
    SDL_RendererInfo info;
    return SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

bool dessineParTexture(std::int32_t** monde, const std::vector<Position>& inconnues) {
    const int n = taille_monde_delimitee;
    const Trame trame = {n, quelleTaillePourLesCases(width, n), quelleTaillePourLesCases(height, n),
                         couleursInconnues(monde, inconnues)};
    const bool fenetre = rendererLogiciel();
    void* pixels = nullptr;
    int pitch = 0;
    if (!prepareTexture(fenetre ? width : n * trame.largeur, fenetre ? height : n) ||
        SDL_LockTexture(texture, nullptr, &pixels, &pitch) != 0)
        return false;
    if (fenetre)
        peinsFenetre(monde, trame, pixels, pitch);
    else
        peinsRangees(monde, trame, pixels, pitch);
    SDL_UnlockTexture(texture);
    if (!fenetre)
        return etireRangees(trame);
    // The window size the events gave may lag behind the renderer's own, which the ground must
    // still cover.
    int sortieL = 0, sortieH = 0;
    SDL_GetRendererOutputSize(renderer, &sortieL, &sortieH);
    if (sortieL > width || sortieH > height)
        effaceEcran();
    const SDL_Rect cible = {0, 0, width, height};
    return SDL_RenderCopy(renderer, texture, nullptr, &cible) == 0;
}
