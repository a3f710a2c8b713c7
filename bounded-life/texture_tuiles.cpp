// The tiles painted by the processor into one streaming texture, then put on the screen in one
// call, with only the rows of cells whose colours changed painted again.
#include "texture_tuiles.h"

#include "couleurs.h"
#include "fenetre.h"
#include "monde.h"

#include <algorithm>
#include <cstring>

static SDL_Texture* texture = nullptr;
// The grid's upright lines over a texture stretched across: one row of pixels, opaque ground in
// the lines and clear in the tiles, stretched down the grid.
static SDL_Texture* lignesGrille = nullptr;
// What the textures were made for; another renderer or size makes them again.
static SDL_Renderer* proprietaire = nullptr;
static int largeurTexture = 0, hauteurTexture = 0;
static int largeurGrille = 0, largeurCaseGrille = 0;
// The colour of each cell's tile as the texture holds it, [y * n + x]; empty when the texture
// holds nothing yet.
static std::vector<std::uint32_t> couleursAffichees;

static void detruis(SDL_Texture*& t) {
    if (t != nullptr)
        SDL_DestroyTexture(t);
    t = nullptr;
}

void libereTextureTuiles() {
    detruis(texture);
    detruis(lignesGrille);
    proprietaire = nullptr;
    couleursAffichees.clear();
}

// A copy between textures and windows of one format is a plain copy of memory; the pixels
// below are written for either of these two.
static Uint32 formatTexture() {
    SDL_Window* fenetre = SDL_RenderGetWindow(renderer);
    if (fenetre != nullptr && SDL_GetWindowPixelFormat(fenetre) == SDL_PIXELFORMAT_XRGB8888)
        return SDL_PIXELFORMAT_XRGB8888;
    return SDL_PIXELFORMAT_ARGB8888;
}

static SDL_Texture* creeTexture(Uint32 format, int acces, int largeur, int hauteur,
                                SDL_BlendMode melange) {
    SDL_Texture* t = SDL_CreateTexture(renderer, format, acces, largeur, hauteur);
    if (t == nullptr)
        return nullptr;
    SDL_SetTextureBlendMode(t, melange);
    SDL_SetTextureScaleMode(t, SDL_ScaleModeNearest);
    return t;
}

static bool prepareTexture(int largeur, int hauteur) {
    if (texture != nullptr && proprietaire == renderer && largeurTexture == largeur &&
        hauteurTexture == hauteur)
        return true;
    libereTextureTuiles();
    texture = creeTexture(formatTexture(), SDL_TEXTUREACCESS_STREAMING, largeur, hauteur,
                          SDL_BLENDMODE_NONE);
    if (texture == nullptr)
        return false;
    proprietaire = renderer;
    largeurTexture = largeur;
    hauteurTexture = hauteur;
    return true;
}

// Alpha as well, so that even a target that keeps it gets the bytes the filled rectangles give.
static constexpr std::uint32_t pixelDe(const SDL_Color& c, Uint8 alpha) {
    return static_cast<std::uint32_t>(alpha) << 24 | static_cast<std::uint32_t>(c.r) << 16 |
           static_cast<std::uint32_t>(c.g) << 8 | c.b;
}

static constexpr std::uint32_t pixelFond = pixelDe(couleurFond, couleurFond.a);
static constexpr std::uint32_t pixelMorte = pixelDe(couleurMorte, couleurMorte.a);
static constexpr std::uint32_t pixelVivante = pixelDe(couleurVivante, couleurVivante.a);

// The geometry of one frame and the colour of each tile, [y * n + x].
struct Trame {
    int n, largeur, hauteur; // world side, cell width and height
    std::vector<std::uint32_t> couleurs;
};

// A cell that is neither dead nor live takes the colour of the tile drawn before it: the one
// above it, or the last of the column to its left, or none for the very first cell, which then
// shows the ground. When that tile is itself an unknown one, it comes just before in the list,
// whose order is the drawing order, and already has its colour.
static void peinsInconnues(std::int32_t** monde, const std::vector<Position>& inconnues,
                           Trame& trame) {
    const int n = trame.n;
    for (const auto& p : inconnues) {
        std::uint32_t pixel = pixelFond;
        if (p.x > 0 || p.y > 0) {
            const int px = p.y > 0 ? p.x : p.x - 1, py = p.y > 0 ? p.y - 1 : n - 1;
            const std::int32_t avant = monde[px][py];
            pixel = avant == 0   ? pixelMorte
                    : avant == 1 ? pixelVivante
                                 : trame.couleurs[static_cast<std::size_t>(py * n + px)];
        }
        trame.couleurs[static_cast<std::size_t>(p.y * n + p.x)] = pixel;
    }
}

static void couleursDesTuiles(std::int32_t** monde, const std::vector<Position>& inconnues,
                              Trame& trame) {
    const int n = trame.n;
    trame.couleurs.resize(static_cast<std::size_t>(n) * static_cast<std::size_t>(n));
    for (int x = 0; x < n; ++x) {
        const std::int32_t* colonne = monde[x];
        std::uint32_t* sortie = trame.couleurs.data() + x;
        for (int y = 0; y < n; ++y, sortie += n)
            *sortie = colonne[y] == 1 ? pixelVivante : pixelMorte;
    }
    peinsInconnues(monde, inconnues, trame);
}

// The rows of cells whose tiles must be painted again: [premiere, derniere), empty when the
// texture already holds the frame; all of them, and whatever lies around them, when the
// texture holds no frame of this world's side.
struct Rangees {
    int premiere, derniere;
    bool entiere;
};

static Rangees rangeesChangees(const Trame& trame) {
    const auto n = static_cast<std::size_t>(trame.n);
    if (couleursAffichees.size() != trame.couleurs.size())
        return {0, trame.n, true};
    const auto differe = [&](int y) {
        const auto debut = static_cast<std::size_t>(y) * n;
        return std::memcmp(trame.couleurs.data() + debut, couleursAffichees.data() + debut,
                           n * sizeof(std::uint32_t)) != 0;
    };
    int premiere = 0, derniere = trame.n;
    while (premiere < derniere && !differe(premiere))
        ++premiere;
    while (derniere > premiere && !differe(derniere - 1))
        --derniere;
    return {premiere, derniere, false};
}

// One row of pixels through the tiles of cell row `y`, grid lines included: n cells of
// `largeur` pixels.
static void peinsLigne(const Trame& trame, int y, std::uint32_t* ligne) {
    const std::uint32_t* couleur = trame.couleurs.data() + static_cast<std::ptrdiff_t>(y) * trame.n;
    std::uint32_t* p = ligne;
    for (int x = 0; x < trame.n; ++x) {
        p = std::fill_n(p, trame.largeur - 2, couleur[x]);
        *p++ = pixelFond;
        *p++ = pixelFond;
    }
}

static unsigned char* rangee(void* pixels, int pitch, int y) {
    return static_cast<unsigned char*>(pixels) + static_cast<std::ptrdiff_t>(y) * pitch;
}

static bool verrouille(const SDL_Rect& zone, void*& pixels, int& pitch) {
    return SDL_LockTexture(texture, &zone, &pixels, &pitch) == 0;
}

// SDL's software renderer reads a texture where it lies, with no upload, but scales a copy by
// stepping through the source in 16.16 fixed point, which can land a pixel off on wide cells:
// it gets the whole window, each tile row copied down its cell and the ground around.
static std::vector<std::uint32_t> ligneTuiles, ligneFond;

static bool peinsFenetre(const Trame& trame, Rangees r) {
    const int bas = r.entiere ? height : r.derniere * trame.hauteur;
    void* pixels = nullptr;
    int pitch = 0;
    const int haut = r.premiere * trame.hauteur;
    if (!verrouille({0, haut, width, bas - haut}, pixels, pitch))
        return false;
    const auto octetsLigne = static_cast<std::size_t>(width) * sizeof(std::uint32_t);
    ligneTuiles.assign(static_cast<std::size_t>(width), pixelFond);
    ligneFond.assign(static_cast<std::size_t>(width), pixelFond);
    for (int y = r.premiere; y < r.derniere; ++y) {
        peinsLigne(trame, y, ligneTuiles.data());
        for (int l = 0; l < trame.hauteur; ++l)
            std::memcpy(rangee(pixels, pitch, y * trame.hauteur + l - haut),
                        l < trame.hauteur - 2 ? ligneTuiles.data() : ligneFond.data(), octetsLigne);
    }
    for (int y = r.derniere * trame.hauteur; y < bas; ++y)
        std::memcpy(rangee(pixels, pitch, y - haut), ligneFond.data(), octetsLigne);
    SDL_UnlockTexture(texture);
    return true;
}

// Other renderers pay for every byte they upload and every pixel they fill: they get one texel
// per cell across and one per pixel down, the rows of grid lines included, which one copy
// stretches across the grid, and the upright lines laid over it from a single row of pixels
// stretched down. At every pixel's centre the stretched copy samples the texel of the cell that
// pixel belongs to, at least a tenth of a texel from its edge, so it lands exactly. (Stretching
// a texture of one texel per cell both ways, under lines from a window-sized texture, measured
// a third slower with llvmpipe: each frame blended 8 million texels of lines.)
static bool peinsCellules(const Trame& trame, Rangees r) {
    void* pixels = nullptr;
    int pitch = 0;
    const int haut = r.premiere * trame.hauteur;
    if (!verrouille({0, haut, trame.n, (r.derniere - r.premiere) * trame.hauteur}, pixels, pitch))
        return false;
    const auto octetsLigne = static_cast<std::size_t>(trame.n) * sizeof(std::uint32_t);
    ligneFond.assign(static_cast<std::size_t>(trame.n), pixelFond);
    for (int y = r.premiere; y < r.derniere; ++y) {
        const std::uint32_t* couleurs =
            trame.couleurs.data() + static_cast<std::ptrdiff_t>(y) * trame.n;
        for (int l = 0; l < trame.hauteur; ++l)
            std::memcpy(rangee(pixels, pitch, y * trame.hauteur + l - haut),
                        l < trame.hauteur - 2 ? couleurs : ligneFond.data(), octetsLigne);
    }
    SDL_UnlockTexture(texture);
    return true;
}

static bool prepareLignes(const Trame& trame, int largeur) {
    if (lignesGrille != nullptr && largeurGrille == largeur && largeurCaseGrille == trame.largeur)
        return true;
    detruis(lignesGrille);
    lignesGrille = creeTexture(SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, largeur, 1,
                               SDL_BLENDMODE_BLEND);
    if (lignesGrille == nullptr)
        return false;
    // The ground opaque, whatever alpha it has on the screen, so that blending gives its bytes.
    std::vector<std::uint32_t> ligne(static_cast<std::size_t>(largeur), 0);
    for (int x = trame.largeur - 2; x < largeur; x += trame.largeur)
        ligne[static_cast<std::size_t>(x)] = ligne[static_cast<std::size_t>(x) + 1] =
            pixelDe(couleurFond, 255);
    largeurGrille = largeur;
    largeurCaseGrille = trame.largeur;
    return SDL_UpdateTexture(lignesGrille, nullptr, ligne.data(),
                             largeur * static_cast<int>(sizeof(std::uint32_t))) == 0;
}

static bool etireCellules(const Trame& trame) {
    const SDL_Rect grille = {0, 0, trame.n * trame.largeur, trame.n * trame.hauteur};
    if (!prepareLignes(trame, grille.w))
        return false;
    effaceEcran();
    return SDL_RenderCopy(renderer, texture, nullptr, &grille) == 0 &&
           SDL_RenderCopy(renderer, lignesGrille, nullptr, &grille) == 0;
}

static bool rendererLogiciel() {
    SDL_RendererInfo info;
    return SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

static Trame trame;

bool dessineParTexture(std::int32_t** monde, const std::vector<Position>& inconnues) {
    const int n = taille_monde_delimitee;
    trame.n = n;
    trame.largeur = quelleTaillePourLesCases(width, n);
    trame.hauteur = quelleTaillePourLesCases(height, n);
    couleursDesTuiles(monde, inconnues, trame);
    const bool fenetre = rendererLogiciel();
    if (!prepareTexture(fenetre ? width : n, fenetre ? height : n * trame.hauteur))
        return false;
    const Rangees r = rangeesChangees(trame);
    if (r.premiere < r.derniere) {
        // A texture left half painted is painted whole next time.
        const bool peinte = fenetre ? peinsFenetre(trame, r) : peinsCellules(trame, r);
        if (!peinte) {
            couleursAffichees.clear();
            return false;
        }
        std::swap(couleursAffichees, trame.couleurs);
    }
    if (!fenetre)
        return etireCellules(trame);
    // The window size the events gave may lag behind the renderer's own, which the ground must
    // still cover.
    int sortieL = 0, sortieH = 0;
    SDL_GetRendererOutputSize(renderer, &sortieL, &sortieH);
    if (sortieL > width || sortieH > height)
        effaceEcran();
    const SDL_Rect cible = {0, 0, width, height};
    return SDL_RenderCopy(renderer, texture, nullptr, &cible) == 0;
}
