// The tiles painted by the processor into one streaming texture, then put on the screen in one
// call, with only the rows of cells whose colours changed painted again.
#include "texture_tuiles.h"

#include "couleurs.h"
#include "fenetre.h"
#include "monde.h"

#include <algorithm>
#include <cstring>

static SDL_Texture* texture = nullptr;
// What the texture was made for; another renderer, size or format makes it again.
static SDL_Renderer* proprietaire = nullptr;
static int largeurTexture = 0, hauteurTexture = 0;
static Uint32 formatDeTexture = 0;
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
    proprietaire = nullptr;
    couleursAffichees.clear();
}

// A copy between textures and windows of one format is a plain copy of memory; the pixels
// below are written for either of these two.
static Uint32 formatFenetre() {
    SDL_Window* fenetre = SDL_RenderGetWindow(renderer);
    if (fenetre != nullptr && SDL_GetWindowPixelFormat(fenetre) == SDL_PIXELFORMAT_XRGB8888)
        return SDL_PIXELFORMAT_XRGB8888;
    return SDL_PIXELFORMAT_ARGB8888;
}

// Mesa's llvmpipe keeps the OpenGL textures SDL makes red byte first and takes ABGR8888 texels
// as they are, where it converts ARGB8888 ones on the way in: uploading and stretching 1440 x
// 1440 texels over 3840 x 2160 took a sixth longer in ARGB8888.
static Uint32 formatCellules(const SDL_RendererInfo& info) {
    for (Uint32 i = 0; i < info.num_texture_formats; ++i)
        if (info.texture_formats[i] == SDL_PIXELFORMAT_ABGR8888)
            return SDL_PIXELFORMAT_ABGR8888;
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

static bool prepareTexture(Uint32 format, int largeur, int hauteur) {
    if (texture != nullptr && proprietaire == renderer && formatDeTexture == format &&
        largeurTexture == largeur && hauteurTexture == hauteur)
        return true;
    libereTextureTuiles();
    texture =
        creeTexture(format, SDL_TEXTUREACCESS_STREAMING, largeur, hauteur, SDL_BLENDMODE_NONE);
    if (texture == nullptr)
        return false;
    proprietaire = renderer;
    formatDeTexture = format;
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

// How the texture pictures a cell: its tile's texels first, then the ground's, across and down.
struct Motif {
    int tuileX, fondX, tuileY, fondY;
};

// The texture's own packing of a pixel written as ARGB: red and blue change places in ABGR8888.
static std::uint32_t enTexel(std::uint32_t pixel) {
    if (formatDeTexture != SDL_PIXELFORMAT_ABGR8888)
        return pixel;
    return (pixel & 0xFF00FF00u) | (pixel >> 16 & 0xFFu) | (pixel & 0xFFu) << 16;
}

// One row of texels through the tiles of cell row `y`.
static void peinsLigne(const Trame& trame, int y, const Motif& m, std::uint32_t* ligne) {
    const std::uint32_t* couleur = trame.couleurs.data() + static_cast<std::ptrdiff_t>(y) * trame.n;
    const std::uint32_t fond = enTexel(pixelFond);
    std::uint32_t* p = ligne;
    for (int x = 0; x < trame.n; ++x) {
        p = std::fill_n(p, m.tuileX, enTexel(couleur[x]));
        p = std::fill_n(p, m.fondX, fond);
    }
}

static unsigned char* rangee(void* pixels, int pitch, int y) {
    return static_cast<unsigned char*>(pixels) + static_cast<std::ptrdiff_t>(y) * pitch;
}

static std::vector<std::uint32_t> ligneTuiles, ligneFond;

// Paints the rows of texels of the cell rows `r`, each texel row a copy of its cell row's row of
// tiles or of the ground, and the ground below the grid when the whole texture is painted.
static bool peinsTexture(const Trame& trame, Rangees r, const Motif& m) {
    const int celluleY = m.tuileY + m.fondY;
    const int haut = r.premiere * celluleY;
    const int bas = r.entiere ? hauteurTexture : r.derniere * celluleY;
    void* pixels = nullptr;
    int pitch = 0;
    const SDL_Rect zone = {0, haut, largeurTexture, bas - haut};
    if (SDL_LockTexture(texture, &zone, &pixels, &pitch) != 0)
        return false;
    const auto octetsLigne = static_cast<std::size_t>(largeurTexture) * sizeof(std::uint32_t);
    ligneTuiles.assign(static_cast<std::size_t>(largeurTexture), enTexel(pixelFond));
    ligneFond.assign(static_cast<std::size_t>(largeurTexture), enTexel(pixelFond));
    for (int y = r.premiere; y < r.derniere; ++y) {
        peinsLigne(trame, y, m, ligneTuiles.data());
        for (int l = 0; l < celluleY; ++l)
            std::memcpy(rangee(pixels, pitch, y * celluleY + l - haut),
                        l < m.tuileY ? ligneTuiles.data() : ligneFond.data(), octetsLigne);
    }
    for (int y = r.derniere * celluleY; y < bas; ++y)
        std::memcpy(rangee(pixels, pitch, y - haut), ligneFond.data(), octetsLigne);
    SDL_UnlockTexture(texture);
    return true;
}

// Renderers other than SDL's software one pay for every texel they upload and every pixel they
// shade, and shade the pixels of one large quad fastest: they get a texture of k texels per
// cell of c pixels each way, k - 1 of them the tile's and the last the ground's, stretched over
// the grid in one copy, k the least whole number no smaller than c / 2.5 (2 x 2 texels at N = 720
// on 3840 x 2160: 8.3 MB where a texture of the window's size has 33). Each texel then spans q = c
// / k pixels, q between 1.5 and 2.5, and the copy, shifted by d pixels, samples at the centre of
// the cell's pixel p the texel floor((p + 1/2 - d) / q). The tile's last pixel c - 3 falls before
// the ground's texel and the gap's first pixel c - 2 on it when q - 2.5 < d <= q - 1.5, and the
// cell's first and last pixels stay in the cell when -1/2 < d <= 1/2; d the middle of those bounds
// keeps every pixel's centre a quarter of a pixel or more from a texel's edge, and the shifted copy
// still covers the grid's pixels and no others.
struct Pas {
    int texels;
    float decalage;
};

static Pas pasPour(int c) {
    const int k = (2 * c + 4) / 5;
    const double q = static_cast<double>(c) / k;
    return {k, static_cast<float>((std::max(-0.5, q - 2.5) + std::min(0.5, q - 1.5)) / 2)};
}

static bool etireCellules(const Trame& trame, const Pas& x, const Pas& y) {
    const SDL_FRect grille = {x.decalage, y.decalage, static_cast<float>(trame.n * trame.largeur),
                              static_cast<float>(trame.n * trame.hauteur)};
    effaceEcran();
    return SDL_RenderCopyF(renderer, texture, nullptr, &grille) == 0;
}

// SDL's software renderer reads a texture where it lies, with no upload, but scales a copy by
// stepping through the source in 16.16 fixed point, which can land a pixel off on wide cells:
// it gets the whole window, each tile row copied down its cell and the ground around.
static bool copieFenetre() {
    // The window size the events gave may lag behind the renderer's own, which the ground must
    // still cover.
    int sortieL = 0, sortieH = 0;
    SDL_GetRendererOutputSize(renderer, &sortieL, &sortieH);
    if (sortieL > width || sortieH > height)
        effaceEcran();
    const SDL_Rect cible = {0, 0, width, height};
    return SDL_RenderCopy(renderer, texture, nullptr, &cible) == 0;
}

static Trame trame;

bool dessineParTexture(std::int32_t** monde, const std::vector<Position>& inconnues) {
    const int n = taille_monde_delimitee;
    trame.n = n;
    trame.largeur = quelleTaillePourLesCases(width, n);
    trame.hauteur = quelleTaillePourLesCases(height, n);
    couleursDesTuiles(monde, inconnues, trame);
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer, &info) != 0)
        return false;
    const bool fenetre = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    const Pas pasX = pasPour(trame.largeur), pasY = pasPour(trame.hauteur);
    const Motif motif = fenetre ? Motif{trame.largeur - 2, 2, trame.hauteur - 2, 2}
                                : Motif{pasX.texels - 1, 1, pasY.texels - 1, 1};
    const bool prete = fenetre
                           ? prepareTexture(formatFenetre(), width, height)
                           : prepareTexture(formatCellules(info), n * pasX.texels, n * pasY.texels);
    if (!prete)
        return false;
    const Rangees r = rangeesChangees(trame);
    if (r.premiere < r.derniere) {
        // A texture left half painted is painted whole next time.
        if (!peinsTexture(trame, r, motif)) {
            couleursAffichees.clear();
            return false;
        }
        std::swap(couleursAffichees, trame.couleurs);
    }
    return fenetre ? copieFenetre() : etireCellules(trame, pasX, pasY);
}
