// The tiles painted by the processor into one texture, then put on the screen in one call, with
// only the rows of cells whose colours changed painted again.
#include "texture_tuiles.h"

#include "couleurs.h"
#include "fenetre.h"
#include "monde.h"
#include "taille_fenetre.h"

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

// The texels of the texture the other renderers get, as the program keeps them to upload from:
// the ground's texels, three in four at 2 x 2 texels a cell, are painted when the whole texture
// is and stay, so that a frame writes only the tiles' texels of the rows that changed and the
// driver copies them from here. A locked texture's texels would have to be written whole, and
// copied once more, since the lock gives no promise of holding the texture's texels.
static std::vector<std::uint32_t> texelsGardes;

void libereTextureTuiles() {
    detruis(texture);
    proprietaire = nullptr;
    couleursAffichees.clear();
    texelsGardes = {};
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

static bool prepareTexture(Uint32 format, int acces, int largeur, int hauteur) {
    if (texture != nullptr && proprietaire == renderer && formatDeTexture == format &&
        largeurTexture == largeur && hauteurTexture == hauteur)
        return true;
    libereTextureTuiles();
    texture = SDL_CreateTexture(renderer, format, acces, largeur, hauteur);
    if (texture == nullptr)
        return false;
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeNearest);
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

// The geometry of one frame and the colour of each tile, [y * n + x], as a texel of the texture.
struct Trame {
    int n, largeur, hauteur; // world side, cell width and height
    std::vector<std::uint32_t> couleurs;
};

// The texture's own packing of a pixel written as ARGB: red and blue change places in ABGR8888.
static std::uint32_t enTexel(std::uint32_t pixel) {
    if (formatDeTexture != SDL_PIXELFORMAT_ABGR8888)
        return pixel;
    return (pixel & 0xFF00FF00u) | (pixel >> 16 & 0xFFu) | (pixel & 0xFFu) << 16;
}

// The three colours a frame is made of, as texels of the texture.
struct Texels {
    std::uint32_t fond, morte, vivante;
};

static Texels texelsDeLaTexture() {
    return {enTexel(pixelFond), enTexel(pixelMorte), enTexel(pixelVivante)};
}

// A cell that is neither dead nor live takes the colour of the tile drawn before it: the one
// above it, or the last of the column to its left, or none for the very first cell, which then
// shows the ground. When that tile is itself an unknown one, it comes just before in the list,
// whose order is the drawing order, and already has its colour.
static void peinsInconnues(std::int32_t** monde, const std::vector<Position>& inconnues,
                           const Texels& t, Trame& trame) {
    const int n = trame.n;
    for (const auto& p : inconnues) {
        std::uint32_t texel = t.fond;
        if (p.x > 0 || p.y > 0) {
            const int px = p.y > 0 ? p.x : p.x - 1, py = p.y > 0 ? p.y - 1 : n - 1;
            const std::int32_t avant = monde[px][py];
            texel = avant == 0   ? t.morte
                    : avant == 1 ? t.vivante
                                 : trame.couleurs[static_cast<std::size_t>(py * n + px)];
        }
        trame.couleurs[static_cast<std::size_t>(p.y * n + p.x)] = texel;
    }
}

// The world is kept column by column and the colours row by row: the gathering goes through
// squares of this many cells each way, whose columns and rows both stay in the first-level
// cache, where going down whole columns wrote each colour to a row of its own.
static constexpr int coteDuBloc = 32;

static void couleursDuBloc(std::int32_t* const* colonnes, int largeurBloc, int y0, int y1,
                           const Texels& t, std::uint32_t* rangee0, int n) {
    // A choice without a branch: on a soup, whose cells a branch mispredicts one in two, the
    // branch cost 2.7 ms a frame at N = 720.
    const std::uint32_t difference = t.morte ^ t.vivante;
    for (int y = y0; y < y1; ++y) {
        std::uint32_t* sortie = rangee0 + static_cast<std::ptrdiff_t>(y) * n;
        for (int x = 0; x < largeurBloc; ++x)
            sortie[x] = t.morte ^ (difference & -static_cast<std::uint32_t>(colonnes[x][y] == 1));
    }
}

static void couleursDesTuiles(std::int32_t** monde, const std::vector<Position>& inconnues,
                              const Texels& t, Trame& trame) {
    const int n = trame.n;
    trame.couleurs.resize(static_cast<std::size_t>(n) * static_cast<std::size_t>(n));
    for (int y0 = 0; y0 < n; y0 += coteDuBloc)
        for (int x0 = 0; x0 < n; x0 += coteDuBloc)
            couleursDuBloc(monde + x0, std::min(coteDuBloc, n - x0), y0,
                           std::min(n, y0 + coteDuBloc), t, trame.couleurs.data() + x0, n);
    peinsInconnues(monde, inconnues, t, trame);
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

// Writes the tiles' texels of cell row `y` into a row of texels, leaving the ground's texels
// between them as they are.
static void peinsTuilesDeLaLigne(const Trame& trame, int y, const Motif& m, std::uint32_t* ligne) {
    const std::uint32_t* couleur = trame.couleurs.data() + static_cast<std::ptrdiff_t>(y) * trame.n;
    const int celluleX = m.tuileX + m.fondX;
    if (m.tuileX == 1) {
        for (int x = 0; x < trame.n; ++x)
            ligne[static_cast<std::ptrdiff_t>(x) * celluleX] = couleur[x];
        return;
    }
    for (int x = 0; x < trame.n; ++x)
        std::fill_n(ligne + static_cast<std::ptrdiff_t>(x) * celluleX, m.tuileX, couleur[x]);
}

static std::uint32_t* rangee(void* pixels, int pitch, int y) {
    return reinterpret_cast<std::uint32_t*>(static_cast<unsigned char*>(pixels) +
                                            static_cast<std::ptrdiff_t>(y) * pitch);
}

// Paints every texel of cell rows `r` into rows of `largeur` texels that start, for texel row
// `haut`, at `pixels`: each tile row a copy of the first, painted in place, and the ground's
// rows; below the grid the ground when the whole texture is painted down to `bas`.
static void peinsRangees(const Trame& trame, Rangees r, const Motif& m, const Texels& t,
                         void* pixels, int pitch, int largeur, int haut, int bas) {
    const int celluleY = m.tuileY + m.fondY;
    const int grilleX = trame.n * (m.tuileX + m.fondX);
    const auto octetsLigne = static_cast<std::size_t>(largeur) * sizeof(std::uint32_t);
    for (int y = r.premiere; y < r.derniere; ++y) {
        std::uint32_t* tuiles = rangee(pixels, pitch, y * celluleY - haut);
        for (int x = 0; x < grilleX; x += m.tuileX + m.fondX)
            std::fill_n(tuiles + x + m.tuileX, m.fondX, t.fond);
        std::fill(tuiles + grilleX, tuiles + largeur, t.fond);
        peinsTuilesDeLaLigne(trame, y, m, tuiles);
        for (int l = 1; l < m.tuileY; ++l)
            std::memcpy(rangee(pixels, pitch, y * celluleY + l - haut), tuiles, octetsLigne);
        for (int l = m.tuileY; l < celluleY; ++l)
            std::fill_n(rangee(pixels, pitch, y * celluleY + l - haut), largeur, t.fond);
    }
    for (int y = r.derniere * celluleY; y < bas; ++y)
        std::fill_n(rangee(pixels, pitch, y - haut), largeur, t.fond);
}

// SDL's software renderer reads its textures where they lie: the rows are painted straight
// into the locked texture.
static bool peinsTextureVerrouillee(const Trame& trame, Rangees r, const Motif& m,
                                    const Texels& t) {
    const int celluleY = m.tuileY + m.fondY;
    const int haut = r.premiere * celluleY;
    const int bas = r.entiere ? hauteurTexture : r.derniere * celluleY;
    void* pixels = nullptr;
    int pitch = 0;
    const SDL_Rect zone = {0, haut, largeurTexture, bas - haut};
    if (SDL_LockTexture(texture, &zone, &pixels, &pitch) != 0)
        return false;
    peinsRangees(trame, r, m, t, pixels, pitch, largeurTexture, haut, bas);
    SDL_UnlockTexture(texture);
    return true;
}

// The changed rows' tiles written into the kept texels, and those rows uploaded from there.
static bool envoieTexture(const Trame& trame, Rangees r, const Motif& m, const Texels& t) {
    const int celluleY = m.tuileY + m.fondY;
    const auto largeur = static_cast<std::size_t>(largeurTexture);
    if (r.entiere)
        texelsGardes.assign(largeur * static_cast<std::size_t>(hauteurTexture), t.fond);
    void* pixels = texelsGardes.data();
    const int pitch = largeurTexture * static_cast<int>(sizeof(std::uint32_t));
    for (int y = r.premiere; y < r.derniere; ++y) {
        std::uint32_t* tuiles = rangee(pixels, pitch, y * celluleY);
        peinsTuilesDeLaLigne(trame, y, m, tuiles);
        for (int l = 1; l < m.tuileY; ++l)
            std::memcpy(rangee(pixels, pitch, y * celluleY + l), tuiles,
                        largeur * sizeof(std::uint32_t));
    }
    const int haut = r.premiere * celluleY;
    const int bas = r.entiere ? hauteurTexture : r.derniere * celluleY;
    const SDL_Rect zone = {0, haut, largeurTexture, bas - haut};
    return SDL_UpdateTexture(texture, &zone, rangee(pixels, pitch, haut), pitch) == 0;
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
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer, &info) != 0)
        return false;
    const bool fenetre = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    const Pas pasX = pasPour(trame.largeur), pasY = pasPour(trame.hauteur);
    const Motif motif = fenetre ? Motif{trame.largeur - 2, 2, trame.hauteur - 2, 2}
                                : Motif{pasX.texels - 1, 1, pasY.texels - 1, 1};
    const bool prete =
        fenetre ? prepareTexture(formatFenetre(), SDL_TEXTUREACCESS_STREAMING, width, height)
                : prepareTexture(formatCellules(info), SDL_TEXTUREACCESS_STATIC, n * pasX.texels,
                                 n * pasY.texels);
    if (!prete)
        return false;
    const Texels texels = texelsDeLaTexture();
    couleursDesTuiles(monde, inconnues, texels, trame);
    const Rangees r = rangeesChangees(trame);
    if (r.premiere < r.derniere) {
        // A texture left half painted is painted whole next time.
        if (!(fenetre ? peinsTextureVerrouillee(trame, r, motif, texels)
                      : envoieTexture(trame, r, motif, texels))) {
            couleursAffichees.clear();
            return false;
        }
        std::swap(couleursAffichees, trame.couleurs);
    }
    return fenetre ? copieFenetre() : etireCellules(trame, pasX, pasY);
}
