// The world grid and the rules that advance it. Each way of counting neighbours meets the wall
// at the edge of the world in its own form, and the tests compare every path with the plain
// rules to keep them in agreement: voisinage clips a neighbourhood to the grid for the plain
// neighbour sum, the general path's ring of columns has a dead cell above and below each column
// and a dead column beyond each side, and the bit copy (monde_en_bits.cpp) keeps dead words
// around the world.
#include "monde.h"

#include "monde_en_bits.h"
#include "taille_fenetre.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <vector>

std::int32_t taille_monde_delimitee = tailleInitiale;

// Only the event loop's thread changes the cells, so a plain counter will do.
static std::uint64_t changements = 0;

std::uint64_t changementsDesCellules() {
    return changements;
}

void signaleCellulesModifiees() {
    ++changements;
    oublieCopieEnBits();
}

// Each column starts on a cache line, so a generation writes its changes back a line at a time
// and may stream the lines past the caches (monde_en_bits.cpp).
std::int32_t** alloueMonde(Grille& grille, std::int32_t taille) {
    constexpr std::size_t ligneDeCache = 64, parLigne = ligneDeCache / sizeof(std::int32_t);
    const auto cote = static_cast<std::size_t>(taille);
    const std::size_t pas = (cote + parLigne - 1) / parLigne * parLigne;
    grille.cellules.assign(pas * cote + parLigne - 1, 0);
    const auto adresse = reinterpret_cast<std::uintptr_t>(grille.cellules.data());
    std::int32_t* debut = grille.cellules.data() + (ligneDeCache - adresse % ligneDeCache) %
                                                       ligneDeCache / sizeof(std::int32_t);
    grille.colonnes.resize(cote);
    for (std::size_t x = 0; x < cote; ++x)
        grille.colonnes[x] = debut + x * pas;
    signaleCellulesModifiees();
    return grille.colonnes.data();
}

int quelleTaillePourLesCases(int divise, int diviseur) {
    return divise / diviseur;
}

void initMonde(std::int32_t** monde) {
    for (int x = 0; x < taille_monde_delimitee; ++x)
        std::fill_n(monde[x], taille_monde_delimitee, 0);
    signaleCellulesModifiees();
}

// The wall of the plain neighbour sum: the in-bounds span of positions next to `position`
// (itself included) along one axis of a world of side n. Everything beyond it counts as dead.
struct Voisinage {
    int premier, dernier;
};
static Voisinage voisinage(int position, int n) {
    return {std::max(position - 1, 0), std::min(position + 1, n - 1)};
}

std::int64_t nombreVoisinsVivants(std::int32_t** monde, int cel_x, int cel_y) {
    const int n = taille_monde_delimitee;
    const Voisinage vx = voisinage(cel_x, n), vy = voisinage(cel_y, n);
    std::int64_t somme = 0;
    for (int x = vx.premier; x <= vx.dernier; ++x)
        for (int y = vy.premier; y <= vy.dernier; ++y)
            if (x != cel_x || y != cel_y)
                somme += monde[x][y];
    return somme;
}

// A sum outside the tables (only possible with values other than 0 and 1) neither keeps a live
// cell alive nor gives birth; any value other than 0 and 1 is kept as it is.
static std::int32_t valeurSuivante(std::int32_t valeur, std::int64_t somme) {
    const bool dansLesTables = somme >= 0 && somme <= 8;
    const auto indice = static_cast<std::size_t>(dansLesTables ? somme : 0);
    if (valeur == 1)
        return dansLesTables && survie[indice] == 1 ? 1 : 0;
    if (valeur == 0)
        return dansLesTables && naissance[indice] == 1 ? 1 : 0;
    return valeur;
}

// The tables say what the rule is, and the general path reads them; the bit copy only ever runs
// vivanteEnsuite. They must agree for every count, so that neither can be edited alone.
static constexpr bool vivanteEnsuiteSuitLesTables() {
    for (std::size_t somme = 0; somme < std::size(survie); ++somme)
        for (const std::uint64_t vivante : {0u, 1u}) {
            const std::uint64_t ensuite =
                vivanteEnsuite<std::uint64_t>(somme & 1, somme >> 1 & 1, somme >= 4, vivante) & 1;
            const std::int32_t regle = vivante != 0 ? survie[somme] : naissance[somme];
            if ((ensuite != 0) != (regle != 0))
                return false;
        }
    return true;
}
static_assert(vivanteEnsuiteSuitLesTables(), "the bit copy's rule differs from survie/naissance");

// A world holding only 0 and 1 advances through its bit copy (monde_en_bits.cpp). Any other
// value takes the general path: column by column over running sums, for each column the sum of
// every cell with the cells above and below it, in 64 bits, which no 32-bit values can
// overflow. A cell's neighbour sum is then the three column sums of its row, minus itself,
// which costs three reads instead of eight. The scratch memory is a ring of three columns, kept
// from one generation to the next: once a column and its right-hand neighbour are summed, its
// new values go straight into the world.
struct Anneau {
    // Columns x - 1 to x + 1 copied with a dead cell above and below: the wall at the top and
    // bottom of the world.
    std::vector<std::int64_t> bordees[3];
    std::vector<std::int64_t> sommes[3];
    // The sums of a column beyond the left or right wall.
    std::vector<std::int64_t> mur;
    int taille = -1;

    void prepare(int n) {
        if (n == taille)
            return;
        const auto cote = static_cast<std::size_t>(n);
        for (auto& bordee : bordees)
            bordee.assign(cote + 2, 0);
        for (auto& colonne : sommes)
            colonne.resize(cote);
        mur.assign(cote, 0);
        taille = n;
    }
    std::int64_t* bordee(int x) { return bordees[static_cast<std::size_t>(x % 3)].data(); }
    std::int64_t* somme(int x, int n) {
        if (x < 0 || x >= n)
            return mur.data();
        return sommes[static_cast<std::size_t>(x % 3)].data();
    }
};

static Anneau anneau;

static void sommeColonne(std::int32_t** monde, int x, int n) {
    std::int64_t* bordee = anneau.bordee(x);
    std::copy_n(monde[x], n, bordee + 1);
    std::int64_t* sommes = anneau.somme(x, n);
    for (int y = 0; y < n; ++y)
        sommes[y] = bordee[y] + bordee[y + 1] + bordee[y + 2];
}

static void avanceColonne(std::int32_t* colonne, const std::int64_t* gauche,
                          const std::int64_t* centre, const std::int64_t* droite, int n) {
    for (int y = 0; y < n; ++y) {
        const std::int32_t valeur = colonne[y];
        colonne[y] = valeurSuivante(valeur, gauche[y] + centre[y] + droite[y] - valeur);
    }
}

static void avanceGeneral(std::int32_t** monde, int n) {
    anneau.prepare(n);
    sommeColonne(monde, 0, n);
    for (int x = 0; x < n; ++x) {
        if (x + 1 < n)
            sommeColonne(monde, x + 1, n);
        avanceColonne(monde[x], anneau.somme(x - 1, n), anneau.somme(x, n), anneau.somme(x + 1, n),
                      n);
    }
}

void reglesEvolutions(std::int32_t** monde) {
    const int n = taille_monde_delimitee;
    if (!avanceEnBits(monde, n))
        avanceGeneral(monde, n);
    ++changements;
}

void changeCellule(std::int32_t** monde, int clic_x, int clic_y) {
    const int n = taille_monde_delimitee;
    const int largeur = quelleTaillePourLesCases(width, n);
    const int hauteur = quelleTaillePourLesCases(height, n);
    // A window narrower or lower than N pixels has cells of no size: no pixel lies on a cell.
    if (largeur <= 0 || hauteur <= 0 || clic_x < 0 || clic_y < 0)
        return;
    const int colonne = clic_x / largeur;
    const int ligne = clic_y / hauteur;
    // When the window is not a multiple of N, a strip at the right or bottom maps past the grid.
    if (colonne >= n || ligne >= n)
        return;
    monde[colonne][ligne] = monde[colonne][ligne] == 0 ? 1 : 0;
    basculeEnBits(monde, n, colonne, ligne);
    ++changements;
}
