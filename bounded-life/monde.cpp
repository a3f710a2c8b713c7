// The world grid and the rules that advance it. The wall at the edge of the world lives in one
// place, nombreVoisinsVivants, which clips the neighbourhood to the grid.
#include "monde.h"

#include <algorithm>
#include <cstddef>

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

std::int64_t nombreVoisinsVivants(std::int32_t** monde, int cel_x, int cel_y) {
    // Neighbours beyond the edge are skipped, which is what makes them count as dead.
    const int dernier = taille_monde_delimitee - 1;
    const int x0 = std::max(cel_x - 1, 0), x1 = std::min(cel_x + 1, dernier);
    const int y0 = std::max(cel_y - 1, 0), y1 = std::min(cel_y + 1, dernier);
    std::int64_t somme = 0;
    for (int x = x0; x <= x1; ++x)
        for (int y = y0; y <= y1; ++y)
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

void reglesEvolutions(std::int32_t** monde) {
    const int n = taille_monde_delimitee;
    // Every sum is taken on the current world before any cell changes: the generation is
    // synchronous.
    Grille suivante;
    std::int32_t** mondeSuivant = alloueMonde(suivante, n);
    for (int x = 0; x < n; ++x)
        for (int y = 0; y < n; ++y)
            mondeSuivant[x][y] = valeurSuivante(monde[x][y], nombreVoisinsVivants(monde, x, y));
    for (int x = 0; x < n; ++x)
        std::copy_n(mondeSuivant[x], n, monde[x]);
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
