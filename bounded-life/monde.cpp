// The world grid and the rules that advance it. The wall at the edge of the world lives in one
// place, voisinage, which clips a neighbourhood to the grid for the plain neighbour sum and the
// running sums of a generation alike.
#include "monde.h"

#include <algorithm>
#include <cstddef>
#include <vector>

std::int32_t taille_monde_delimitee = taille_initiale;
std::int32_t width = 600;
std::int32_t height = 700;

std::int32_t** alloueMonde(Grille& grille, std::int32_t taille) {
    const auto cote = static_cast<std::size_t>(taille);
    grille.cellules.assign(cote * cote, 0);
    grille.colonnes.resize(cote);
    for (std::size_t x = 0; x < cote; ++x)
        grille.colonnes[x] = grille.cellules.data() + x * cote;
    return grille.colonnes.data();
}

int quelleTaillePourLesCases(int divise, int diviseur) {
    return divise / diviseur;
}

void initMonde(std::int32_t** monde) {
    for (int x = 0; x < taille_monde_delimitee; ++x)
        std::fill_n(monde[x], taille_monde_delimitee, 0);
}

// The wall: the in-bounds span of positions next to `position` (itself included) along one axis
// of a world of side n. Everything beyond it counts as dead, in the plain sum below and in the
// running sums of reglesEvolutions alike.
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

// A generation runs column by column over running sums: for each column, the sum of every cell
// with the cells above and below it. A cell's neighbour sum is then the three column sums of
// its row, minus itself, which costs three reads instead of eight. The scratch memory is a ring
// of three columns, kept from one generation to the next: once a column and its right-hand
// neighbour are summed, its new values go straight into the world.
//
// Worlds holding only 0 and 1 are summed in bytes, 16 or 32 cells to a vector in loops the
// compiler vectorises; as soon as a column holds any other value, the rest of the generation
// goes on with 64-bit sums, which no 32-bit values can overflow.
template <class Somme> struct Anneau {
    // Columns x - 1 to x + 1 copied with a dead cell above and below: the wall at the top and
    // bottom of the world.
    std::vector<Somme> bordees[3];
    std::vector<Somme> sommes[3];
    // The sums of a column beyond the left or right wall.
    std::vector<Somme> mur;

    void prepare(int n) {
        const auto cote = static_cast<std::size_t>(n);
        for (auto& bordee : bordees)
            bordee.assign(cote + 2, 0);
        for (auto& colonne : sommes)
            colonne.resize(cote);
        mur.assign(cote, 0);
    }
    Somme* bordee(int x) { return bordees[static_cast<std::size_t>(x % 3)].data(); }
    Somme* somme(int x, int n) {
        if (x < 0 || x >= n)
            return mur.data();
        return sommes[static_cast<std::size_t>(x % 3)].data();
    }
};

static Anneau<std::uint8_t> anneauBinaire;
static Anneau<std::int64_t> anneauGeneral;
static int taillePreparee = -1;

// Copies a column of 0 and 1 below the top wall of `bordee`, as bytes; false, with the copy
// unfinished, when the column holds any other value.
static bool copieBinaire(const std::int32_t* __restrict colonne, std::uint8_t* __restrict bordee,
                         int n) {
    std::int32_t bits = 0;
    for (int y = 0; y < n; ++y) {
        bits |= colonne[y];
        bordee[y + 1] = static_cast<std::uint8_t>(colonne[y]);
    }
    return (bits & ~1) == 0;
}

static void copieGenerale(const std::int32_t* colonne, std::int64_t* bordee, int n) {
    std::copy_n(colonne, n, bordee + 1);
}

template <class Somme>
static void sommeColonne(const Somme* __restrict bordee, Somme* __restrict sommes, int n) {
    for (int y = 0; y < n; ++y)
        sommes[y] = static_cast<Somme>(bordee[y] + bordee[y + 1] + bordee[y + 2]);
}

// With cells of 0 and 1 only: a cell is live next when (sum | itself) is 3, which is a sum of 3
// for a dead cell and a sum of 2 or 3 for a live one, as the rule tables say.
static void avanceColonneBinaire(std::int32_t* __restrict colonne,
                                 const std::uint8_t* __restrict valeurs,
                                 const std::uint8_t* __restrict gauche,
                                 const std::uint8_t* __restrict centre,
                                 const std::uint8_t* __restrict droite, int n) {
    for (int y = 0; y < n; ++y) {
        const auto valeur = valeurs[y];
        const auto somme = static_cast<std::uint8_t>(gauche[y] + centre[y] + droite[y] - valeur);
        colonne[y] = (somme | valeur) == 3 ? 1 : 0;
    }
}

static void avanceColonneGenerale(std::int32_t* colonne, const std::int64_t* gauche,
                                  const std::int64_t* centre, const std::int64_t* droite, int n) {
    for (int y = 0; y < n; ++y) {
        const std::int32_t valeur = colonne[y];
        colonne[y] = valeurSuivante(valeur, gauche[y] + centre[y] + droite[y] - valeur);
    }
}

// Advances the columns from 0 on while the world holds only 0 and 1. Returns the first column
// left undone; the sums of that column and of the one before it are then in anneauBinaire.
// Built twice, for AVX2 and for the baseline, and picked once by the processor at load time.
__attribute__((target_clones("avx2", "default"))) static int avanceBinaire(std::int32_t** monde,
                                                                           int n) {
    Anneau<std::uint8_t>& a = anneauBinaire;
    if (!copieBinaire(monde[0], a.bordee(0), n))
        return 0;
    sommeColonne(a.bordee(0), a.somme(0, n), n);
    for (int x = 0; x < n; ++x) {
        if (x + 1 < n) {
            if (!copieBinaire(monde[x + 1], a.bordee(x + 1), n))
                return x;
            sommeColonne(a.bordee(x + 1), a.somme(x + 1, n), n);
        }
        avanceColonneBinaire(monde[x], a.bordee(x) + 1, a.somme(x - 1, n), a.somme(x, n),
                             a.somme(x + 1, n), n);
    }
    return n;
}

// Advances the columns from `depart` on with 64-bit sums, taking over the sums the binary path
// left for the columns before.
static void avanceGeneral(std::int32_t** monde, int n, int depart) {
    Anneau<std::int64_t>& a = anneauGeneral;
    if (depart == 0) {
        copieGenerale(monde[0], a.bordee(0), n);
        sommeColonne(a.bordee(0), a.somme(0, n), n);
    } else {
        for (const int x : {depart - 1, depart})
            std::copy_n(anneauBinaire.somme(x, n), n, a.somme(x, n));
    }
    for (int x = depart; x < n; ++x) {
        if (x + 1 < n) {
            copieGenerale(monde[x + 1], a.bordee(x + 1), n);
            sommeColonne(a.bordee(x + 1), a.somme(x + 1, n), n);
        }
        avanceColonneGenerale(monde[x], a.somme(x - 1, n), a.somme(x, n), a.somme(x + 1, n), n);
    }
}

void reglesEvolutions(std::int32_t** monde) {
    const int n = taille_monde_delimitee;
    if (n != taillePreparee) {
        anneauBinaire.prepare(n);
        anneauGeneral.prepare(n);
        taillePreparee = n;
    }
    const int fait = avanceBinaire(monde, n);
    if (fait < n)
        avanceGeneral(monde, n, fait);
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
}
