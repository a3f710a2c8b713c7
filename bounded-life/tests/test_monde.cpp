// The rules of the bounded world: neighbour sums at the wall, generations of known patterns,
// cells holding values other than 0 and 1, and the mapping of a click onto a cell.
#include "grille_de_test.h"
#include "taille_fenetre.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

// With each cell alive, the neighbour sum is simply the number of neighbours inside the wall: 3 at
// a corner, 5 on an edge, 8 in the interior.
const Lignes plein5 = {"OOOOO", "OOOOO", "OOOOO", "OOOOO", "OOOOO"};

// `monde` is drawn row by row, while `x` is the column and `y` the row of the cell whose
// neighbours are summed. The grid itself is indexed column first, `monde[x][y]`.
struct CasSomme {
    const char* nom;
    Lignes monde;
    int x, y;
    std::int64_t somme;
};

// The wrap case tells a wall from a torus: joined edges would make the live cell at column 4, row
// 2 a neighbour of column 0, row 2, and the sum would be 1 instead of 0.
TEST(NombreVoisinsVivants, NeCompteQueLesVoisinsEnDecaDuMur) {
    const CasSomme cas[] = {
        {"corner of a full world", plein5, 0, 0, 3},
        {"far corner of a full world", plein5, 4, 4, 3},
        {"left edge of a full world", plein5, 0, 2, 5},
        {"bottom edge of a full world", plein5, 2, 4, 5},
        {"interior of a full world", plein5, 2, 2, 8},
        {"the cell itself does not count", {"...", ".O.", "..."}, 1, 1, 0},
        {"no wrap to the opposite edge", {"....O", ".....", "O...O", ".....", "....O"}, 0, 2, 0},
        {"single-cell world", {"O"}, 0, 0, 0},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        Grille grille;
        std::int32_t** monde = mondeDepuisLignes(grille, c.monde);
        EXPECT_EQ(nombreVoisinsVivants(monde, c.x, c.y), c.somme);
    }
}

// Eight neighbours at INT32_MAX add up to 17,179,869,176, far beyond 32 bits, so the sum must be
// widened before the first addition. The centre holds the same extreme value, and counting it
// would give nine times the value instead of eight.
TEST(NombreVoisinsVivants, AjouteLesValeursExtremesSansDebordement) {
    Grille grille;
    std::int32_t** monde = mondeDepuisLignes(grille, {"...", "...", "..."});
    for (int x = 0; x < 3; ++x)
        for (int y = 0; y < 3; ++y)
            monde[x][y] = INT32_MAX;
    EXPECT_EQ(nombreVoisinsVivants(monde, 1, 1), 8LL * INT32_MAX);
    for (int x = 0; x < 3; ++x)
        for (int y = 0; y < 3; ++y)
            monde[x][y] = INT32_MIN;
    EXPECT_EQ(nombreVoisinsVivants(monde, 1, 1), 8LL * INT32_MIN);
}

struct CasGeneration {
    const char* nom;
    Lignes avant;
    int generations;
    Lignes apres;
};

// The line on the left wall shows what the wall costs a blinker: its middle cell survives on 2
// neighbours and one birth happens at column 1, but the birth on the other side has no cell. The
// pair left has one neighbour each and dies in the next generation.
TEST(ReglesEvolutions, FaitAvancerDesMotifsConnus) {
    const CasGeneration cas[] = {
        {"full world keeps its corners", plein5, 1, {"O...O", ".....", ".....", ".....", "O...O"}},
        {"blinker turns vertical",
         {".....", ".....", ".OOO.", ".....", "....."},
         1,
         {".....", "..O..", "..O..", "..O..", "....."}},
        {"blinker turns back",
         {".....", ".....", ".OOO.", ".....", "....."},
         2,
         {".....", ".....", ".OOO.", ".....", "....."}},
        {"block stays", {"....", ".OO.", ".OO.", "...."}, 3, {"....", ".OO.", ".OO.", "...."}},
        {"line on the left wall shrinks to a pair",
         {".....", "O....", "O....", "O....", "....."},
         1,
         {".....", ".....", "OO...", ".....", "....."}},
        {"line on the left wall dies out",
         {".....", "O....", "O....", "O....", "....."},
         2,
         {".....", ".....", ".....", ".....", "....."}},
        {"glider moves one cell down and right in four generations",
         {".O....", "..O...", "OOO...", "......", "......", "......"},
         4,
         {"......", "..O...", "...O..", ".OOO..", "......", "......"}},
        {"glider stops against the corner as a block",
         {".O....", "..O...", "OOO...", "......", "......", "......"},
         15,
         {"......", "......", "......", "......", "....OO", "....OO"}},
        {"the block in the corner stays",
         {".O....", "..O...", "OOO...", "......", "......", "......"},
         20,
         {"......", "......", "......", "......", "....OO", "....OO"}},
        {"single live cell dies", {"O"}, 1, {"."}},
        {"single dead cell stays dead", {"."}, 1, {"."}},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        Grille grille;
        std::int32_t** monde = mondeDepuisLignes(grille, c.avant);
        // Generations run in place on the same grid, so each case also checks that one step leaves
        // a state the next can start from.
        for (int g = 0; g < c.generations; ++g)
            reglesEvolutions(monde);
        EXPECT_EQ(lignesDuMonde(monde), c.apres);
    }
}

// The 2 in the centre has a neighbour sum of 0 and still stays. Its eight neighbours each see a
// sum of 2, which gives no birth, so the world is stable; `lignesDuMonde` draws the odd value as
// `?`.
TEST(ReglesEvolutions, GardeLesAutresValeursSansFaireNaitreDElles) {
    Grille grille;
    std::int32_t** monde = mondeDepuisLignes(grille, {"...", "...", "..."});
    monde[1][1] = 2;
    for (int g = 0; g < 3; ++g) {
        reglesEvolutions(monde);
        EXPECT_EQ(monde[1][1], 2);
        EXPECT_EQ(lignesDuMonde(monde), (Lignes{"...", ".?.", "..."}));
    }
}

// Sums outside 0-8 have no entry in the rule tables; a 32-bit sum would also wrap around and
// land back inside them.
TEST(ReglesEvolutions, UneSommeHorsDesTablesNeGardeNiNeFaitNaitre) {
    struct Cas {
        const char* nom;
        std::int32_t centre;
        std::int32_t voisins[3];
        std::int32_t attendu;
    };
    // For the wrapping rows, 2 × 2147483647 + 4 is 4294967298, or 2^32 + 2, which 32 bits would
    // cut to 2, a survival; with 5 it would be cut to 3, a birth. The mixed rows reach 2 and 3
    // exactly, as 5 - 3 and 7 - 4, so negative values must be added as they are.
    const Cas cas[] = {
        {"live cell with sum 10 dies", 1, {10, 0, 0}, 0},
        {"live cell with sum -1 dies", 1, {1, 1, -3}, 0},
        {"dead cell with sum 9 is not born", 0, {3, 3, 3}, 0},
        {"live cell whose 32-bit sum would wrap to 2 dies", 1, {INT32_MAX, INT32_MAX, 4}, 0},
        {"dead cell whose 32-bit sum would wrap to 3 is not born", 0, {INT32_MAX, INT32_MAX, 5}, 0},
        {"live cell with sum 2 from mixed values survives", 1, {5, -3, 0}, 1},
        {"dead cell with sum 3 from mixed values is born", 0, {7, -4, 0}, 1},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        Grille grille;
        std::int32_t** monde = mondeDepuisLignes(grille, {"...", "...", "..."});
        // The three values go into corners of the 3 x 3 world, all of them neighbours of the
        // centre. Only the centre is checked afterwards, since the corners evolve too.
        monde[1][1] = c.centre;
        monde[0][0] = c.voisins[0];
        monde[2][0] = c.voisins[1];
        monde[0][2] = c.voisins[2];
        reglesEvolutions(monde);
        EXPECT_EQ(monde[1][1], c.attendu);
    }
}

class ChangeCellule : public ::testing::Test {
  protected:
    void SetUp() override { monde = mondeDepuisLignes(grille, Lignes(20, std::string(20, '.'))); }
    // The window size lives in globals that the tests below change, so it is put back to 600 x 700
    // for the tests that run after them.
    void TearDown() override {
        width = 600;
        height = 700;
    }
    Grille grille;
    std::int32_t** monde = nullptr;
};

TEST_F(ChangeCellule, BasculeLaCelluleSousLePixel) {
    struct Cas {
        int largeur, hauteur, x, y, colonne, ligne;
    };
    // A cell is the window's side over 20, rounded down: 30 x 35 pixels at 600 x 700, so pixel
    // 29,34 is still in cell 0,0 and 30,35 starts cell 1,1. At 610 wide a cell stays 30 wide, and
    // pixel 599 falls in column 19.
    const Cas cas[] = {
        {600, 700, 0, 0, 0, 0},     {600, 700, 599, 699, 19, 19}, {600, 700, 30, 35, 1, 1},
        {600, 700, 45, 40, 1, 1},   {600, 700, 29, 34, 0, 0},     {800, 700, 799, 0, 19, 0},
        {610, 700, 599, 10, 19, 0},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(::testing::Message()
                     << c.largeur << "x" << c.hauteur << " at " << c.x << "," << c.y);
        width = c.largeur;
        height = c.hauteur;
        changeCellule(monde, c.x, c.y);
        EXPECT_EQ(monde[c.colonne][c.ligne], 1);
        // The second click brings the cell back to 0, which also leaves an empty world for the
        // next row of the table.
        changeCellule(monde, c.x, c.y);
        EXPECT_EQ(monde[c.colonne][c.ligne], 0);
    }
}

TEST_F(ChangeCellule, RendMorteToutAutreValeur) {
    monde[3][4] = 2;
    changeCellule(monde, 3 * 30, 4 * 35);
    EXPECT_EQ(monde[3][4], 0);
}

// Pixels past the last whole cell (after a resize), outside the window, or in a window too small
// to give cells a size, lie on no cell.
TEST_F(ChangeCellule, IgnoreLesPixelsQuiNeTombentSurAucuneCellule) {
    struct Cas {
        int largeur, hauteur, x, y;
    };
    // At 610 wide, 605 / 30 gives column 20, one past the last. Pixel -1 divided by 30 truncates
    // to 0, so a check made on the column alone would take it for column 0. A window 19 wide or 0
    // high gives cells of 0 pixels, by which nothing may be divided.
    const Cas cas[] = {
        {610, 700, 605, 10}, {600, 710, 10, 705}, {600, 700, -1, 10},
        {600, 700, 10, -40}, {19, 700, 5, 5},     {600, 0, 5, 0},
    };
    const Lignes vide(20, std::string(20, '.'));
    for (const auto& c : cas) {
        SCOPED_TRACE(::testing::Message()
                     << c.largeur << "x" << c.hauteur << " at " << c.x << "," << c.y);
        width = c.largeur;
        height = c.hauteur;
        changeCellule(monde, c.x, c.y);
        EXPECT_EQ(lignesDuMonde(monde), vide);
    }
}

// A negative value is planted among the live cells, so the test covers clearing any content and
// not only ones.
TEST(InitMonde, EffaceChaqueCellule) {
    Grille grille;
    std::int32_t** monde = mondeDepuisLignes(grille, plein5);
    monde[2][3] = -7;
    initMonde(monde);
    EXPECT_EQ(lignesDuMonde(monde), Lignes(5, "....."));
}

} // namespace
