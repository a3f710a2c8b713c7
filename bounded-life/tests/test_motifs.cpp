// Tests of the pattern reader: what each format accepts and how it draws, the one-line refusal
// of each kind of malformed file, the judgement of a file's kind by its content, the surface an
// RLE rule names, the example patterns shipped with the program and their loaded lines, and the
// centring of a pattern in the world.
#include "dossier_de_test.h"
#include "fichier.h"
#include "formate.h"
#include "grille_de_test.h"
#include "lecture_motif.h"
#include "ligne_de_commande.h"
#include "messages.h"
#include "motif_life.h"
#include "motif_macrocell.h"
#include "motif_rle.h"
#include "motif_texte_brut.h"
#include "motifs.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <new>
#include <optional>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

// The bound on a pattern's side that these tests hand to the readers. It is kept small so that a
// text just past it, such as nine cells in a row, stays short enough to write in a table.
constexpr std::int32_t tailleMax = 8;

// The pattern drawn as rows of `.` and `O`, the size of its bounding box.
std::vector<std::string> dessin(const Motif& motif) {
    // The box starts full of dead cells, so a pattern of 0 x 0 gives an empty list of rows, which
    // the tables write as `{}`.
    std::vector<std::string> rangees(static_cast<std::size_t>(motif.hauteur),
                                     std::string(static_cast<std::size_t>(motif.largeur), '.'));
    for (const Cellule& c : motif.vivantes) {
        // `at` throws on a cell outside the box, so a reader whose size disagrees with its cells
        // fails the test instead of writing out of bounds.
        rangees.at(static_cast<std::size_t>(c.y)).at(static_cast<std::size_t>(c.x)) = 'O';
    }
    return rangees;
}

// One text that must be read, with the format it must be recognised as and the full drawing
// expected. The drawing has the size of the box, so dead rows and columns that a format keeps are
// compared as well.
struct CasValide {
    const char* nom;
    const char* texte;
    FormatMotif format;
    std::vector<std::string> dessin;
};

const std::vector<std::string> planeur = {".O.", "..O", "OOO"};

// In RLE, `2o3$o!` ends its first row and moves down three, leaving two empty rows between. A
// header side of 0 asks for that side to be measured on the live cells: `2o3b$3b$!` under x = 0, y
// = 0 is 2 x 1, while `$2o!` under x = 0, y = 3 keeps its three rows. The torus of 72 x 48 is
// accepted under a bound of 8, whereas a plane's sides must fit it. Life and Macrocell coordinates
// are shifted so that the box starts at 0,0.
const CasValide casValides[] = {
    {"RLE sans règle", "x = 3, y = 3\nbo$2bo$3o!\n", FormatMotif::RLE, planeur},
    {"RLE avec commentaires",
     "#N Glider\n#C moves\n#O someone\nx = 3, y = 3, rule = B3/S23\nbo$2bo$3o!", FormatMotif::RLE,
     planeur},
    {"RLE sans espaces", "x=3,y=3,rule=B3/S23\nbo$2bo$3o!", FormatMotif::RLE, planeur},
    {"RLE règle en minuscules", "x = 3, y = 3, rule = b3/s23\nbo$2bo$3o!", FormatMotif::RLE,
     planeur},
    {"RLE règle S/B", "x = 3, y = 3, rule = 23/3\nbo$2bo$3o!", FormatMotif::RLE, planeur},
    {"RLE règle en casse mêlée", "x = 3, y = 3, rule = B3/s23  \nbo$2bo$3o!", FormatMotif::RLE,
     planeur},
    {"RLE runs sur plusieurs lignes",
     "x = 5, y = 2\n2o\n3o$\nb\n3o\nb!",
     FormatMotif::RLE,
     {"OOOOO", ".OOO."}},
    {"RLE cellules mortes finales omises",
     "x = 4, y = 3\no$4o$bo!",
     FormatMotif::RLE,
     {"O...", "OOOO", ".O.."}},
    {"RLE rangées vides comptées",
     "x = 2, y = 4\n2o3$o!",
     FormatMotif::RLE,
     {"OO", "..", "..", "O."}},
    {"RLE $ final avant !", "x = 1, y = 2\no$o$!", FormatMotif::RLE, {"O", "O"}},
    {"RLE autres lettres vivantes", "x = 5, y = 1\nAbz2C!", FormatMotif::RLE, {"O.OOO"}},
    {"RLE compte devant !", "x = 1, y = 1\no3!", FormatMotif::RLE, {"O"}},
    {"RLE texte après !",
     "x = 1, y = 1\no! this is ignored: 0x$\nanything",
     FormatMotif::RLE,
     {"O"}},
    {"RLE fins de ligne Windows",
     "#C made elsewhere\r\nx = 2, y = 1\r\n2o!\r\n",
     FormatMotif::RLE,
     {"OO"}},
    {"RLE en-tête précédé de blancs", "\n  x = 1, y = 1\no!", FormatMotif::RLE, {"O"}},
    {"RLE #CXRLE et autres # avant l'en-tête",
     "#CXRLE Pos=-1,-1 Gen=3\n\n#N Glider\n  #C indented\n#\nx = 3, y = 3, rule = B3/S23\n"
     "bo$2bo$3o!",
     FormatMotif::RLE, planeur},
    {"RLE en-tête avec un champ de plus", "x = 3, y = 1, z = 2\n3o!", FormatMotif::RLE, {"OOO"}},
    {"RLE en-tête avec des champs après la règle",
     "x = 3, y = 3, rule = B3/S23, gen = 12, fps = 5\nbo$2bo$3o!", FormatMotif::RLE, planeur},
    {"RLE en-tête x = 0, y = 0 mesuré sur les cellules", "x = 0, y = 0, rule = B3/S23\nbo$2bo$3o!",
     FormatMotif::RLE, planeur},
    {"RLE cellules mortes finales hors de la mesure",
     "x = 0, y = 0\n2o3b$3b$!",
     FormatMotif::RLE,
     {"OO"}},
    {"RLE largeur seule mesurée", "x = 0, y = 3\n$2o!", FormatMotif::RLE, {"..", "OO", ".."}},
    {"RLE vide en x = 0, y = 0", "x = 0, y = 0, rule = B3/S23\n!", FormatMotif::RLE, {}},
    {"RLE compte en fin de ligne", "x = 3, y = 1\n3\no!", FormatMotif::RLE, {"OOO"}},
    {"RLE compte de $ coupé",
     "x = 4, y = 3\n2o2\n$4o!",
     FormatMotif::RLE,
     {"OO..", "....", "OOOO"}},
    {"RLE compte, blancs, saut de ligne puis symbole",
     "x = 3, y = 1\n3 \r\n  o!",
     FormatMotif::RLE,
     {"OOO"}},
    {"RLE texte sur les lignes après !",
     "x = 2, y = 1\n2o!\n#C trailing comment\nx = 9, y = 9\n???",
     FormatMotif::RLE,
     {"OO"}},
    {"RLE plan délimité", "x = 3, y = 3, rule = B3/S23:P8,6\nbo$2bo$3o!", FormatMotif::RLE,
     planeur},
    {"RLE tore", "x = 3, y = 3, rule = B3/S23:T72,48\nbo$2bo$3o!", FormatMotif::RLE, planeur},
    {"RLE tube illimité en largeur", "x = 3, y = 3, rule = B3/S23:T0,68\nbo$2bo$3o!",
     FormatMotif::RLE, planeur},
    {"RLE plan illimité d'un côté",
     "x = 3, y = 1, rule = B3/S23:P0,8\n3o!",
     FormatMotif::RLE,
     {"OOO"}},
    {"texte brut avec commentaires", "!Name: Glider\n!\n.O.\n..O\nOOO\n", FormatMotif::TexteBrut,
     planeur},
    {"texte brut étoiles", ".*.\n..*\n***", FormatMotif::TexteBrut, planeur},
    {"texte brut rangées courtes complétées", ".O\n..O\nOOO", FormatMotif::TexteBrut, planeur},
    {"texte brut rangée vide au milieu", "O\n\n.O", FormatMotif::TexteBrut, {"O.", "..", ".O"}},
    {"texte brut lignes vides finales ignorées", "OO\n\n\n", FormatMotif::TexteBrut, {"OO"}},
    {"texte brut rangée morte", "...\n.O", FormatMotif::TexteBrut, {"...", ".O."}},
    {"texte brut fins de ligne Windows",
     "!c\r\n.O\r\nO.  \r\n",
     FormatMotif::TexteBrut,
     {".O", "O."}},
    {"Life 1.05 un bloc", "#Life 1.05\n#D Glider\n#D moves\n#N\n#P -1 -1\n.*.\n..*\n***\n",
     FormatMotif::Life105, planeur},
    {"Life 1.05 blocs placés l'un par rapport à l'autre",
     "#Life 1.05\n#P 0 0\n**\n#P 3 1\n*\n",
     FormatMotif::Life105,
     {"OO..", "...O"}},
    {"Life 1.05 blocs dans le désordre",
     "#Life 1.05\n#P 2 2\n*\n#P -1 0\n*\n",
     FormatMotif::Life105,
     {"O...", "....", "...O"}},
    {"Life 1.05 blocs qui se recouvrent",
     "#Life 1.05\n#P 0 0\n**\n#P 1 0\n**\n",
     FormatMotif::Life105,
     {"OOO"}},
    {"Life 1.05 règle de Conway #R",
     "#Life 1.05\n#R 23/3\n#P 0 0\n***\n",
     FormatMotif::Life105,
     {"OOO"}},
    {"Life 1.05 rangées avant tout #P, rangée vide comprise",
     "#Life 1.05\n*\n\n.*",
     FormatMotif::Life105,
     {"O.", "..", ".O"}},
    {"Life 1.05 rangées mortes autour",
     "#Life 1.05\n#P 5 5\n...\n.*.\n...\n",
     FormatMotif::Life105,
     {"O"}},
    {"Life 1.05 fins de ligne Windows",
     "\r\n#Life 1.05\r\n#P 0 0\r\n*.*  \r\n",
     FormatMotif::Life105,
     {"O.O"}},
    {"Life 1.05 #P seul pour l'origine",
     "#Life 1.05\n#P 2 2\n*\n#P\n*\n",
     FormatMotif::Life105,
     {"O..", "...", "..O"}},
    {"Life 1.05 vide", "#Life 1.05\n#D nothing yet\n", FormatMotif::Life105, {}},
    {"Life 1.06 planeur", "#Life 1.06\n0 -1\n1 0\n-1 1\n0 1\n1 1\n", FormatMotif::Life106, planeur},
    {"Life 1.06 doublons, blancs et lignes #",
     "#Life 1.06\n\n 2 3 \n2 3\n#D twice\n3\t3\r\n",
     FormatMotif::Life106,
     {"OO"}},
    {"Life 1.06 aux deux bouts des entiers de 64 bits",
     "#Life 1.06\n9223372036854775807 -9223372036854775808\n"
     "9223372036854775806 -9223372036854775807\n",
     FormatMotif::Life106,
     {".O", "O."}},
    {"Life 1.06 vide", "#Life 1.06\n", FormatMotif::Life106, {}},
    {"Macrocell planeur", "[M2] (golly 4.2)\n#R B3/S23\n#G 0\n.*$..*$***$\n4 1 0 0 0\n",
     FormatMotif::Macrocell, planeur},
    {"Macrocell d'un monde torique", "[M2]\n#R B3/S23:T100,100\n.*$..*$***$\n4 1 0 0 0\n",
     FormatMotif::Macrocell, planeur},
    {"Macrocell sans règle, blancs et fins de ligne Windows",
     "  [M2]\r\n#C a comment\r\n\r\n .*$..*$***$ \r\n 4  0 0 1\t0\r\n", FormatMotif::Macrocell,
     planeur},
    {"Macrocell cellules de part et d'autre des quarts",
     "[M2]\n$$$$$$$.......*$\n*$\n4 1 0 0 2\n",
     FormatMotif::Macrocell,
     {"O.", ".O"}},
    {"Macrocell feuille seule", "[M2]\n**$\n", FormatMotif::Macrocell, {"OO"}},
    {"Macrocell dernière rangée sans $", "[M2]\n*$$*\n", FormatMotif::Macrocell, {"O", ".", "O"}},
    {"Macrocell au bout d'un univers de 2^63 cellules",
     "[M2]\n$$$$$$$.......*$\n4 0 0 0 1\n5 0 0 0 2\n6 0 0 0 3\n7 0 0 0 4\n8 0 0 0 5\n"
     "9 0 0 0 6\n10 0 0 0 7\n11 0 0 0 8\n12 0 0 0 9\n13 0 0 0 10\n14 0 0 0 11\n"
     "15 0 0 0 12\n16 0 0 0 13\n17 0 0 0 14\n18 0 0 0 15\n19 0 0 0 16\n20 0 0 0 17\n"
     "21 0 0 0 18\n22 0 0 0 19\n23 0 0 0 20\n24 0 0 0 21\n25 0 0 0 22\n26 0 0 0 23\n"
     "27 0 0 0 24\n28 0 0 0 25\n29 0 0 0 26\n30 0 0 0 27\n31 0 0 0 28\n32 0 0 0 29\n"
     "33 0 0 0 30\n34 0 0 0 31\n35 0 0 0 32\n36 0 0 0 33\n37 0 0 0 34\n38 0 0 0 35\n"
     "39 0 0 0 36\n40 0 0 0 37\n41 0 0 0 38\n42 0 0 0 39\n43 0 0 0 40\n44 0 0 0 41\n"
     "45 0 0 0 42\n46 0 0 0 43\n47 0 0 0 44\n48 0 0 0 45\n49 0 0 0 46\n50 0 0 0 47\n"
     "51 0 0 0 48\n52 0 0 0 49\n53 0 0 0 50\n54 0 0 0 51\n55 0 0 0 52\n56 0 0 0 53\n"
     "57 0 0 0 54\n58 0 0 0 55\n59 0 0 0 56\n60 0 0 0 57\n61 0 0 0 58\n62 0 0 0 59\n"
     "63 0 0 0 60\n",
     FormatMotif::Macrocell,
     {"O"}},
    {"Macrocell vide", "[M2]\n#R B3/S23\n4 0 0 0 0\n", FormatMotif::Macrocell, {}},
};

// All texts go through `lisMotif`, which picks the reader from the content, so a row fails when
// its format is misjudged as well as when it is misread.
TEST(LectureMotifs, LitChaqueFormeValide) {
    for (const CasValide& cas : casValides) {
        SCOPED_TRACE(cas.nom);
        const LectureMotif lecture = lisMotif(cas.texte, tailleMax);
        // An assertion rather than an expectation, because the lines after it dereference the
        // optional; the reader's own message is printed when it refuses the text.
        ASSERT_TRUE(lecture.motif) << lecture.erreur;
        EXPECT_EQ(lecture.erreur, "");
        EXPECT_EQ(lecture.motif->format, cas.format);
        EXPECT_EQ(dessin(*lecture.motif), cas.dessin);
    }
}

// `dessin` loses the order of the cells, so the list itself is compared here: row by row from the
// top, and from left to right within a row. `b2o$o!` must give 1,0 then 2,0 then 0,1.
TEST(LectureMotifs, DonneLesCellulesDansLOrdreDeLecture) {
    const LectureMotif lecture = lisMotif("x = 3, y = 2\nb2o$o!", tailleMax);
    ASSERT_TRUE(lecture.motif);
    const std::vector<std::pair<int, int>> attendues = {{1, 0}, {2, 0}, {0, 1}};
    std::vector<std::pair<int, int>> lues;
    for (const Cellule& c : lecture.motif->vivantes) {
        lues.emplace_back(c.x, c.y);
    }
    EXPECT_EQ(lues, attendues);
}

// One text that must be refused, the reader that gets it, and the exact line it must answer with.
struct CasRefuse {
    const char* nom;
    // Most rows use `lisMotif`, which chooses the format by content. The reader of a single format
    // is named where the text does not announce that format, as with an empty text or a Life file
    // without its first line.
    LectureMotif (*lis)(std::string_view, std::int32_t);
    const char* texte;
    // Built by `formate` from the message constants when the table is initialised, hence a
    // `std::string` and not a literal. The arguments must follow the order and types of each
    // message's placeholders.
    std::string erreur;
};

// Line numbers count from 1 and include comments and blank lines. Quoted text is cut after 20
// characters and closed with `…`, as in `4 1 0 0 999999999999…`. Two Life blocks at columns 0 and
// 8 span 9 columns and pass the bound of 8. The row with both ends of the 64-bit integers has
// cells 2^64 - 1 apart, a distance that a signed 64-bit subtraction cannot hold, so the extent
// must be judged without overflowing.
const CasRefuse casRefuses[] = {
    {"RLE vide", lisMotifRLE, "", formate(msgRLESansEnTete, 1)},
    {"RLE sans en-tête", lisMotifRLE, "#C no header\nbo$2bo$3o!", formate(msgRLESansEnTete, 2)},
    {"RLE commentaires seuls", lisMotif, "#N Nothing\n#C here\n", formate(msgRLESansEnTete, 3)},
    {"RLE en-tête sans y", lisMotif, "x = 3\n3o!", formate(msgRLESansEnTete, 1)},
    {"RLE en-tête sans nombre", lisMotif, "x = , y = 3\n3o!", formate(msgRLESansEnTete, 1)},
    {"RLE en-tête avec reste", lisMotif, "x = 3, y = 1 z\n3o!", formate(msgRLESansEnTete, 1)},
    {"RLE en-tête avec virgule finale", lisMotif, "x = 3, y = 1,\n3o!",
     formate(msgRLESansEnTete, 1)},
    {"RLE largeur négative", lisMotif, "x = -3, y = 1\n3o!", formate(msgRLESansEnTete, 1)},
    {"RLE en-tête qui ne commence pas par x puis y", lisMotifRLE, "y = 1, x = 2\n2o!",
     formate(msgRLESansEnTete, 1)},
    {"RLE règle vide", lisMotif, "x = 3, y = 1, rule =\n3o!", formate(msgRLESansEnTete, 1)},
    {"RLE largeur mesurée au-delà de la limite", lisMotif, "x = 0, y = 1\n9o!",
     formate(msgTexteRangeeTropLongue, 2, tailleMax)},
    {"RLE hauteur mesurée au-delà de la limite", lisMotif, "x = 1, y = 0\no$\n7$o!",
     formate(msgTexteTropDeRangees, 3, tailleMax)},
    {"RLE hauteur au-delà de la limite", lisMotif, "#C\nx = 8, y = 9\n!",
     formate(msgRLETailleHorsLimites, 2, "8", "9", tailleMax)},
    {"RLE taille qui déborde", lisMotif, "x = 123456789012345678901234567890, y = 1\no!",
     formate(msgRLETailleHorsLimites, 1, "12345678901234567890…", "1", tailleMax)},
    {"RLE autre règle", lisMotif, "x = 3, y = 1, rule = B36/S23\n3o!",
     formate(msgRLERegle, 1, "B36/S23")},
    {"RLE règle sans nom connu", lisMotif, "x = 3, y = 1, rule = HighLife\n3o!",
     formate(msgRLERegle, 1, "HighLife")},
    {"RLE compte nul", lisMotif, "x = 3, y = 1\n0o!", formate(msgRLECompteNul, 2, "0")},
    {"RLE compte suivi d'un blanc", lisMotif, "x = 3, y = 1\n3 o!",
     formate(msgRLECompteSeul, 2, "3")},
    {"RLE compte puis chiffres après un blanc", lisMotif, "x = 8, y = 1\n3 4o!",
     formate(msgRLECompteSeul, 2, "3")},
    {"RLE compte coupé suivi d'un caractère", lisMotif, "x = 3, y = 1\n3\n.o!",
     formate(msgRLECompteSeul, 3, "3")},
    {"RLE compte en fin de texte", lisMotif, "x = 3, y = 1\no2", formate(msgRLESansFin, 2)},
    {"RLE autre règle avec surface", lisMotif, "x = 3, y = 1, rule = B36/S23:P40,40\n3o!",
     formate(msgRLERegle, 1, "B36/S23:P40,40")},
    {"RLE bouteille de Klein", lisMotif, "x = 3, y = 1, rule = B3/S23:K8,8\n3o!",
     formate(msgRLESurface, 1, "B3/S23:K8,8")},
    {"RLE tore décalé", lisMotif, "x = 3, y = 1, rule = B3/S23:T8+2,8\n3o!",
     formate(msgRLESurface, 1, "B3/S23:T8+2,8")},
    {"RLE surface sans hauteur", lisMotif, "x = 3, y = 1, rule = B3/S23:P8\n3o!",
     formate(msgRLESurface, 1, "B3/S23:P8")},
    {"RLE surface vide après les deux-points", lisMotif, "x = 3, y = 1, rule = B3/S23:\n3o!",
     formate(msgRLESurface, 1, "B3/S23:")},
    {"RLE surface inconnue devant un autre champ", lisMotif,
     "x = 3, y = 1, rule = B3/S23:Q3,3, gen = 1\n3o!", formate(msgRLESurface, 1, "B3/S23:Q3,3")},
    {"RLE plan plus grand que le monde le plus grand", lisMotif,
     "x = 3, y = 1, rule = B3/S23:P9,8\n3o!",
     formate(msgRLESurfaceHorsLimites, 1, "B3/S23:P9,8", tailleMax)},
    {"RLE tore au-delà des entiers de 32 bits", lisMotif,
     "x = 3, y = 1, rule = B3/S23:T2147483648,2\n3o!",
     formate(msgRLESurfaceHorsLimites, 1, "B3/S23:T2147483648,2", 2147483647)},
    {"RLE motif plus large que son plan", lisMotif, "#C\nx = 5, y = 1, rule = B3/S23:P4,4\n5o!",
     formate(msgRLEMotifHorsSurface, 2, 5, 1, 4, 4)},
    {"RLE motif mesuré plus grand que son tore", lisMotif,
     "x = 0, y = 0, rule = B3/S23:T2,2\no$o$o!", formate(msgRLEMotifHorsSurface, 1, 1, 3, 2, 2)},
    {"RLE rangée plus large que l'en-tête", lisMotif, "x = 2, y = 2\n2o$\nb2o!",
     formate(msgRLERangeeTropLongue, 3, 2, 2)},
    {"RLE rangée morte trop large", lisMotif, "x = 2, y = 1\n3b!",
     formate(msgRLERangeeTropLongue, 2, 1, 2)},
    {"RLE compte géant", lisMotif, "x = 2, y = 1\n99999999999999999999999o!",
     formate(msgRLERangeeTropLongue, 2, 1, 2)},
    {"RLE trop de rangées", lisMotif, "x = 1, y = 1\no$o!", formate(msgRLETropDeRangees, 2, 1)},
    {"RLE $ géant", lisMotif, "x = 1, y = 2\no99999999999999999999$!",
     formate(msgRLETropDeRangees, 2, 2)},
    {"RLE caractère inconnu", lisMotif, "x = 3, y = 1\no.o!",
     formate(msgCaractereInattendu, 2, ".")},
    {"RLE octet de contrôle", lisMotif, "x = 3, y = 1\no\x01o!",
     formate(msgCaractereInattendu, 2, "\\x01")},
    {"RLE octet hors ASCII", lisMotif, "x = 3, y = 1\no\xFFo!",
     formate(msgCaractereInattendu, 2, "\\xFF")},
    {"RLE sans fin", lisMotif, "x = 3, y = 2\n3o$\n3o\n", formate(msgRLESansFin, 3)},
    {"texte brut vide", lisMotifTexteBrut, "", formate(msgTexteVide, 1)},
    {"texte brut commentaires seuls", lisMotif, "!Name: nothing\n\n", formate(msgTexteVide, 3)},
    {"texte brut caractère inconnu", lisMotif, "!c\n.O.\n.o.\n",
     formate(msgCaractereInattendu, 3, "o")},
    {"texte brut caractère accentué", lisMotif, ".O\nOé", formate(msgCaractereInattendu, 2, "é")},
    {"texte brut blanc au milieu", lisMotif, "O O", formate(msgCaractereInattendu, 1, " ")},
    {"texte brut rangée trop longue", lisMotif, "O\nOOOOOOOOO",
     formate(msgTexteRangeeTropLongue, 2, tailleMax)},
    {"texte brut trop de rangées", lisMotif, "O\n\n\n\n\n\n\n\nO",
     formate(msgTexteTropDeRangees, 9, tailleMax)},
    {"Life 1.05 vide", lisMotifLife105, "", formate(msgLifeSansEnTete, 1, "#Life 1.05")},
    {"Life 1.05 sans en-tête", lisMotifLife105, "#P 0 0\n*",
     formate(msgLifeSansEnTete, 1, "#Life 1.05")},
    {"Life 1.05 autre règle", lisMotif, "#Life 1.05\n#R 23/36\n*",
     formate(msgRLERegle, 2, "23/36")},
    {"Life 1.05 règle vide", lisMotif, "#Life 1.05\n#R\n*", formate(msgRLERegle, 2, "")},
    {"Life 1.05 position sans y", lisMotif, "#Life 1.05\n#P 1\n*",
     formate(msgLifePosition, 2, "#P 1")},
    {"Life 1.05 position de trois nombres", lisMotif, "#Life 1.05\n#P 1 2 3\n*",
     formate(msgLifePosition, 2, "#P 1 2 3")},
    {"Life 1.05 position qui n'est pas un nombre", lisMotif, "#Life 1.05\n#D\n#P a 0\n*",
     formate(msgLifePosition, 3, "#P a 0")},
    {"Life 1.05 position hors des entiers de 64 bits", lisMotif,
     "#Life 1.05\n#P 0 99999999999999999999\n*",
     formate(msgLifeCoordonneeTropGrande, 2, "99999999999999999999")},
    {"Life 1.05 caractère O", lisMotif, "#Life 1.05\n#P 0 0\n.O.\n",
     formate(msgCaractereInattendu, 3, "O")},
    {"Life 1.05 blanc en tête de rangée", lisMotif, "#Life 1.05\n *\n",
     formate(msgCaractereInattendu, 2, " ")},
    {"Life 1.05 rangée trop longue", lisMotif, "#Life 1.05\n.........",
     formate(msgTexteRangeeTropLongue, 2, tailleMax)},
    {"Life 1.05 blocs trop écartés", lisMotif, "#Life 1.05\n#P 0 0\n*\n#P 8 0\n*",
     formate(msgLifeTropEtendu, 5, 8LL, 0LL, tailleMax, tailleMax)},
    {"Life 1.05 rangées trop nombreuses", lisMotif, "#Life 1.05\n*\n\n\n\n\n\n\n\n*",
     formate(msgLifeTropEtendu, 10, 0LL, 8LL, tailleMax, tailleMax)},
    {"Life 1.05 colonne au-delà des entiers de 64 bits", lisMotif,
     "#Life 1.05\n#P 9223372036854775807 0\n*\n.*", formate(msgLifeRangeeHorsLimites, 4)},
    {"Life 1.05 rangée au-delà des entiers de 64 bits", lisMotif,
     "#Life 1.05\n#P 0 9223372036854775807\n*\n*", formate(msgLifeRangeeHorsLimites, 4)},
    {"Life 1.06 vide", lisMotifLife106, "", formate(msgLifeSansEnTete, 1, "#Life 1.06")},
    {"Life 1.06 sans en-tête", lisMotifLife106, "\n0 0\n",
     formate(msgLifeSansEnTete, 2, "#Life 1.06")},
    {"Life 1.06 autre règle", lisMotif, "#Life 1.06\n#R 34/34\n0 0",
     formate(msgRLERegle, 2, "34/34")},
    {"Life 1.06 un seul nombre", lisMotif, "#Life 1.06\n0 0\n1\n", formate(msgLifeCellule, 3, "1")},
    {"Life 1.06 trois nombres", lisMotif, "#Life 1.06\n1 2 3", formate(msgLifeCellule, 2, "1 2 3")},
    {"Life 1.06 lettre", lisMotif, "#Life 1.06\n1 x", formate(msgLifeCellule, 2, "1 x")},
    {"Life 1.06 nombre décimal", lisMotif, "#Life 1.06\n1.5 2",
     formate(msgLifeCellule, 2, "1.5 2")},
    {"Life 1.06 signe +", lisMotif, "#Life 1.06\n+1 2", formate(msgLifeCellule, 2, "+1 2")},
    {"Life 1.06 coordonnée hors des entiers de 64 bits", lisMotif,
     "#Life 1.06\n0 0\n-9223372036854775809 0",
     formate(msgLifeCoordonneeTropGrande, 3, "-9223372036854775809")},
    {"Life 1.06 cellules trop écartées", lisMotif, "#Life 1.06\n0 0\n0 -8",
     formate(msgLifeTropEtendu, 3, 0LL, -8LL, tailleMax, tailleMax)},
    {"Life 1.05 motif plus large que son plan", lisMotif,
     "#Life 1.05\n#R B3/S23:P4,4\n#P 0 0\n*****\n", formate(msgRLEMotifHorsSurface, 2, 5, 1, 4, 4)},
    {"Life 1.06 surface inconnue", lisMotif, "#Life 1.06\n#R B3/S23:K8,8\n0 0",
     formate(msgRLESurface, 2, "B3/S23:K8,8")},
    {"Life 1.06 plan plus grand que le monde le plus grand", lisMotif,
     "#Life 1.06\n#D\n#R 23/3:P9,9\n0 0",
     formate(msgRLESurfaceHorsLimites, 3, "23/3:P9,9", tailleMax)},
    {"Life 1.06 cellules aux deux bouts des entiers de 64 bits", lisMotif,
     "#Life 1.06\n-9223372036854775808 0\n9223372036854775807 0",
     formate(msgLifeTropEtendu, 3, 9223372036854775807LL, 0LL, tailleMax, tailleMax)},
    {"Macrocell sans en-tête", lisMotifMacrocell, "\n*$\n", formate(msgLifeSansEnTete, 2, "[M2]")},
    {"Macrocell autre règle", lisMotif, "[M2] (golly 4.2)\n#R B36/S23\n*$\n",
     formate(msgMacrocellRegle, 2, "B36/S23")},
    {"Macrocell d'une règle à plusieurs états", lisMotif, "[M2]\n#R WireWorld\n1 0 1 2 3\n",
     formate(msgMacrocellRegle, 2, "WireWorld")},
    {"Macrocell à plusieurs états", lisMotif, "[M2]\n#R B3/S23\n1 0 1 1 0\n2 1 1 0 0\n",
     formate(msgMacrocellPlusieursEtats, 3, "B3/S23")},
    {"Macrocell rangée de neuf cellules", lisMotif, "[M2]\n........*$\n",
     formate(msgMacrocellFeuille, 2, "........*$")},
    {"Macrocell neuf rangées", lisMotif, "[M2]\n$$$$$$$$*$\n",
     formate(msgMacrocellFeuille, 2, "$$$$$$$$*$")},
    {"Macrocell lettre dans une feuille", lisMotif, "[M2]\n.o$\n",
     formate(msgCaractereInattendu, 2, "o")},
    {"Macrocell ligne inattendue", lisMotif, "[M2]\n*$\nx\n",
     formate(msgCaractereInattendu, 3, "x")},
    {"Macrocell nœud de quatre nombres", lisMotif, "[M2]\n*$\n4 1 0 0\n",
     formate(msgMacrocellNoeud, 3, "4 1 0 0")},
    {"Macrocell nœud de six nombres", lisMotif, "[M2]\n*$\n4 1 0 0 0 0\n",
     formate(msgMacrocellNoeud, 3, "4 1 0 0 0 0")},
    {"Macrocell nombre au-delà de 64 bits", lisMotif, "[M2]\n*$\n4 1 0 0 99999999999999999999\n",
     formate(msgMacrocellNoeud, 3, "4 1 0 0 999999999999…")},
    {"Macrocell niveau 2", lisMotif, "[M2]\n2 0 0 0 0\n",
     formate(msgMacrocellNiveau, 2, 2LL, 4, 63)},
    {"Macrocell niveau 3, celui des feuilles", lisMotif, "[M2]\n3 0 0 0 0\n",
     formate(msgMacrocellNiveau, 2, 3LL, 4, 63)},
    {"Macrocell nombre suivi d'une lettre", lisMotif, "[M2]\n*$\n4 1x 0 0 0\n",
     formate(msgMacrocellNoeud, 3, "4 1x 0 0 0")},
    {"Macrocell nœud qui se contient", lisMotif, "[M2]\n*$\n4 1 0 0 2\n",
     formate(msgMacrocellQuart, 3, 2LL, 3)},
    {"Macrocell niveau 64", lisMotif, "[M2]\n64 0 0 0 0\n",
     formate(msgMacrocellNiveau, 2, 64LL, 4, 63)},
    {"Macrocell quart pas encore lu", lisMotif, "[M2]\n4 1 0 0 0\n*$\n",
     formate(msgMacrocellQuart, 2, 1LL, 3)},
    {"Macrocell quart négatif", lisMotif, "[M2]\n*$\n4 -1 0 0 0\n",
     formate(msgMacrocellQuart, 3, -1LL, 3)},
    {"Macrocell quart du mauvais niveau", lisMotif, "[M2]\n*$\n4 1 0 0 0\n5 1 0 0 0\n",
     formate(msgMacrocellQuart, 4, 1LL, 4)},
    {"Macrocell motif plus large que la borne", lisMotif, "[M2]\n*$\n4 1 1 0 0\n",
     formate(msgMacrocellTropEtendu, 3, tailleMax, tailleMax)},
    {"Macrocell motif plus haut que la borne", lisMotif, "[M2]\n*$\n4 1 0 1 0\n",
     formate(msgMacrocellTropEtendu, 3, tailleMax, tailleMax)},
    {"Macrocell sans nœud", lisMotif, "[M2]\n#R B3/S23\n", formate(msgMacrocellSansNoeud, 3)},
};

TEST(LectureMotifs, RefuseChaqueFauteParUneLigneQuiLaSitue) {
    for (const CasRefuse& cas : casRefuses) {
        SCOPED_TRACE(cas.nom);
        const LectureMotif lecture = cas.lis(cas.texte, tailleMax);
        EXPECT_FALSE(lecture.motif);
        EXPECT_EQ(lecture.erreur, cas.erreur);
    }
}

// Every spelling of Conway's rule that people and programs write, read alike wherever a file
// names a rule (RLE `rule =`, Life 1.05 and 1.06 `#R`), with or without a surface after it; and
// rules that differ, each refused with a line that quotes the file's rule and says what kind of
// automaton it is for. The digits of a list name a set of counts, in any order.
struct CasRegle {
    const char* regle;
    const char* modele = nullptr; // the refusal, or none for Conway's rule
    const char* citee = "";       // the rule as the refusal quotes it
    int etats = 0;                // a Generations rule's states
};

// Without letters the survival list comes first, so `23/3` is Conway's rule and `3/23` is not.
// Digits form a set: `S32/B33` means the same as `S23/B3`. A third number counts states, so
// `23/3/2` is still Conway's rule, `23/3/3` is a Generations rule of 3 states, and `23/3/1` is
// refused as a plain unknown rule. `23/36/2` has two states but other births, so it gets the plain
// refusal too.
const CasRegle casRegles[] = {
    {"B3/S23"},
    {"b3/s23"},
    {"B3S23"},
    {"b3s23"},
    {"S23/B3"},
    {"s23b3"},
    {"23/3"},
    {"Life"},
    {"life"},
    {"b3/S23"},
    {"B3/S32"},
    {"S32/B33"},
    {"23/3/2"},
    {"B3/S23/C2"},
    {"b3s23:P8,8"},
    {"Life:T72,48"},
    {"S23/B3:t10,10"},
    {"23/3:P0,0"},
    {"B36/S23", msgRLERegle, "B36/S23"},
    {"HighLife", msgRLERegle, "HighLife"},
    {"3/23", msgRLERegle, "3/23"},
    {"B3/S2", msgRLERegle, "B3/S2"},
    {"B/S", msgRLERegle, "B/S"},
    {"B3/S239", msgRLERegle, "B3/S239"},
    {"B3/S23V", msgRLERegle, "B3/S23V"},
    {"B3/S2-i3", msgRLERegle, "B3/S2-i3"},
    {"B3/23", msgRLERegle, "B3/23"},
    {"B3", msgRLERegle, "B3"},
    {"233", msgRLERegle, "233"},
    {"B3/S23/", msgRLERegle, "B3/S23/"},
    {"23/3/3/3", msgRLERegle, "23/3/3/3"},
    {"23/36/2", msgRLERegle, "23/36/2"},
    {"23/3/1", msgRLERegle, "23/3/1"},
    {"R2", msgRLERegle, "R2"},
    {"R3/S23", msgRLERegle, "R3/S23"},
    {"B36/S23:T10,10", msgRLERegle, "B36/S23:T10,10"},
    {"B2/S/3", msgRegleGenerations, "B2/S/3", 3},
    {"23/3/3", msgRegleGenerations, "23/3/3", 3},
    {"/2/3", msgRegleGenerations, "/2/3", 3},
    {"B2/S/C3", msgRegleGenerations, "B2/S/C3", 3},
    {"345/2/4:T40,40", msgRegleGenerations, "345/2/4:T40,40", 4},
    {"R2,C0,M1,S2..3,B3..3,NM", msgRegleLargerThanLife, "R2,C0,M1,S2..3,B3..3…"},
    {"r5,c0,m1,s34..58,b34..45,nm", msgRegleLargerThanLife, "r5,c0,m1,s34..58,b34…"},
    {"WireWorld", msgRegleWireWorld, "WireWorld"},
    {"wireworld", msgRegleWireWorld, "wireworld"},
};

std::string refusAttendu(const CasRegle& cas, std::int32_t numero) {
    // The Generations message takes the number of states as one more argument; the other messages
    // get only the line and the quoted rule. `etats` left at 0 is what selects the shorter form.
    return cas.etats != 0 ? formate(cas.modele, numero, cas.citee, cas.etats)
                          : formate(cas.modele, numero, cas.citee);
}

TEST(Regles, ChaqueGraphieDeConwayEstLueEtUneAutreRegleRefuseeEnLaNommant) {
    // The same glider as `planeur`, written as coordinates: 1,0 then 2,1 then the three cells of
    // row 2. All three files below must therefore give one drawing.
    const std::string glisseurLife106 = "1 0\n2 1\n0 2\n1 2\n2 2\n";
    for (const CasRegle& cas : casRegles) {
        const std::string regle = cas.regle;
        // The judgement of the rule alone, for readers that name no surface.
        if (regle.find(':') == std::string::npos) {
            // A rule with a colon is kept out because this function judges the rule's name alone;
            // the surface after the colon is dealt with by the file readers.
            EXPECT_EQ(estRegleDeConway(regle), cas.modele == nullptr) << regle;
        }
        const struct {
            const char* format;
            std::string texte;
            std::int32_t numero; // the line that names the rule
        } fichiers[] = {
            {"RLE", "x = 3, y = 3, rule = " + regle + "\nbo$2bo$3o!", 1},
            {"Life 1.05", "#Life 1.05\n#R " + regle + "\n#P 0 0\n.*.\n..*\n***\n", 2},
            {"Life 1.06", "#Life 1.06\n#R " + regle + "\n" + glisseurLife106, 2},
        };
        for (const auto& f : fichiers) {
            SCOPED_TRACE(std::string(f.format) + ", " + regle);
            const LectureMotif lecture = lisMotif(f.texte, tailleMax);
            // No message model means the row spells Conway's rule, so the file must be read in
            // full; otherwise the refusal must quote the rule the way the table gives it.
            if (cas.modele == nullptr) {
                ASSERT_TRUE(lecture.motif) << lecture.erreur;
                EXPECT_EQ(dessin(*lecture.motif), planeur);
            } else {
                EXPECT_FALSE(lecture.motif);
                EXPECT_EQ(lecture.erreur, refusAttendu(cas, f.numero));
            }
        }
    }
}

// A history-annotated file draws Conway's cells with marks: `.` and `A` to `F` are states 0 to
// 6, odd ones live; `b` and `o` keep their meaning. The boundary state 6 changes the evolution.
TEST(Regles, LifeHistoryEstLuCommeLaVieSaufSonEtat6) {
    const struct {
        const char* nom;
        const char* texte;
        std::vector<std::string> dessin; // none when refused
        std::string erreur;
    } cas[] = {
        {"states 0 to 5", "x = 4, y = 2, rule = LifeHistory\n.ABC$DE2.!", {".O.O", ".O.."}, ""},
        {"b and o among them", "x = 3, y = 1, rule = LifeHistory\nboA!", {".OO"}, ""},
        {"counts before states", "x = 6, y = 1, rule = lifehistory\n2A2B2C!", {"OO..OO"}, ""},
        {"on a torus", "x = 4, y = 1, rule = LifeHistory:T20,20\nAB2C!", {"O.OO"}, ""},
        {"Life 1.05 under LifeHistory", "#Life 1.05\n#R LifeHistory\n*.*\n", {"O.O"}, ""},
        {"state 6",
         "#C\nx = 3, y = 1, rule = LifeHistory\nAF.!",
         {},
         formate(msgLifeHistoryFrontiere, 3, "LifeHistory")},
        {"state 6 after a line of others",
         "x = 3, y = 2, rule = LifeHistory:T9,9\n3A$\n2.F!",
         {},
         formate(msgLifeHistoryFrontiere, 3, "LifeHistory:T9,9")},
        {"a state LifeHistory has not",
         "x = 3, y = 1, rule = LifeHistory\nAG.!",
         {},
         formate(msgCaractereInattendu, 2, "G")},
        {"a two-letter state",
         "x = 3, y = 1, rule = LifeHistory\npA!",
         {},
         formate(msgCaractereInattendu, 2, "p")},
        {"a dot under Conway's rule",
         "x = 3, y = 1, rule = B3/S23\nA.A!",
         {},
         formate(msgCaractereInattendu, 2, ".")},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        const LectureMotif lecture = lisMotif(c.texte, tailleMax);
        // An empty message marks a row that must be read. A refused row leaves its drawing empty
        // and is checked on its message alone.
        if (c.erreur.empty()) {
            ASSERT_TRUE(lecture.motif) << lecture.erreur;
            EXPECT_EQ(dessin(*lecture.motif), c.dessin);
        } else {
            EXPECT_FALSE(lecture.motif);
            EXPECT_EQ(lecture.erreur, c.erreur);
        }
    }
}

// A ZIP archive is told by its signature, whatever its name, and refused as what it is.
TEST(Regles, UneArchiveZipEstRefuseeCommeTelle) {
    const struct {
        const char* nom;
        // A `std::string` built with an explicit length, because the archive texts contain zero
        // bytes and a plain C string would end at the first of them.
        std::string texte;
        std::string erreur;
    } cas[] = {
        {"an archive", std::string("PK\x03\x04\x14\0\0\0\x08\0glider.rle", 20), msgArchiveZip},
        {"an empty archive", std::string("PK\x05\x06", 4) + std::string(18, '\0'), msgArchiveZip},
        {"a plain text file starting with PK", "PK\n", formate(msgCaractereInattendu, 1, "P")},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        const LectureMotif lecture = lisMotif(c.texte, tailleMax);
        EXPECT_FALSE(lecture.motif);
        EXPECT_EQ(lecture.erreur, c.erreur);
    }
}

// An editor that wraps its lines at a fixed width may cut a count between two of its digits.
TEST(LectureMotifs, JointLesChiffresDUnCompteCoupeEnFinDeLigne) {
    // The row break has its count cut off from it as `1`, line end, `$`, and the next count is
    // split as `1`, line end, `2`, which must be joined to 12 live cells and not read as a lone 1
    // followed by 2. The bound is 20 here because the row is wider than `tailleMax`.
    const LectureMotif lecture = lisMotif("x = 12, y = 2\no1\n$1\n2o!", 20);
    ASSERT_TRUE(lecture.motif) << lecture.erreur;
    EXPECT_EQ(dessin(*lecture.motif), (std::vector<std::string>{"O...........", "OOOOOOOOOOOO"}));
}

// The bound itself is allowed. `8o7$8o!` fills row 0, moves down seven rows to row 7, the last of
// eight, and fills that, which makes 16 cells.
TEST(LectureMotifs, AccepteUnMotifDeLaTailleLimite) {
    const LectureMotif lecture = lisMotif("x = 8, y = 8\n8o7$8o!", tailleMax);
    ASSERT_TRUE(lecture.motif) << lecture.erreur;
    EXPECT_EQ(lecture.motif->vivantes.size(), 16u);
}

// The cells seen so far are kept around the first one, as far as the bound reaches each way. A
// file whose cells reach that far up and to the left of its first cell, or down and to the
// right, fills the bound exactly; a square of 65 cells each way spans two of the tiles that keep
// them. Each cell is given twice, and counts once.
TEST(LectureMotifs, UnFichierLifeQuiRemplitLaBorneAutourDeSaPremiereCelluleSeLit) {
    const std::int32_t borne = 33;
    // 32, the furthest a cell may lie from another along one axis when the box is at most 33 wide:
    // columns -32 to 0 are 33 columns.
    const std::string coin = std::to_string(borne - 1);
    const struct {
        const char* nom;
        std::string texte;
    } cas[] = {
        {"up and to the left", "#Life 1.06\n0 0\n-" + coin + " -" + coin + "\n-" + coin + " -" +
                                   coin + "\n0 0\n-1 -" + coin + "\n"},
        {"down and to the right", "#Life 1.06\n-" + coin + " -" + coin + "\n0 0\n0 0\n-" + coin +
                                      " -" + coin + "\n-1 -" + coin + "\n"},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        const LectureMotif lecture = lisMotif(c.texte, borne);
        ASSERT_TRUE(lecture.motif) << lecture.erreur;
        EXPECT_EQ(lecture.motif->largeur, borne);
        EXPECT_EQ(lecture.motif->hauteur, borne);
        // Shifted by 32 each way, the cell -32,-32 lands in the top-left corner, -1,-32 in column
        // 31 of the first row, which is `borne - 2`, and 0,0 in the bottom-right corner.
        std::vector<std::string> attendu(borne, std::string(borne, '.'));
        attendu.front().front() = 'O';
        attendu.front()[borne - 2] = 'O';
        attendu.back().back() = 'O';
        EXPECT_EQ(dessin(*lecture.motif), attendu);
        // One cell further is beyond the bound.
        EXPECT_FALSE(lisMotif(c.texte + "1 1\n", borne).motif);
    }
}

// Life files that give the same few cells millions of times: a block of one row of 64 cells
// repeated at the same place, and one cell repeated. Each holds 8 million cells as written.
struct CasRepete {
    const char* nom;
    std::string texte;
    std::size_t vivantes;
};

std::string repete(const std::string& morceau, std::size_t fois) {
    std::string texte;
    // The size is known in advance, so the text is allocated once instead of being copied again
    // each time it outgrows its buffer; the Life 1.06 case alone is 32 million characters long.
    texte.reserve(morceau.size() * fois);
    for (std::size_t i = 0; i < fois; ++i)
        texte += morceau;
    return texte;
}

// Built on the first call and kept for the rest of the run, so tests that do not need these long
// texts do not pay for them. The Life 1.05 text repeats a 64-cell row 125,000 times and the Life
// 1.06 text one cell 8,000,000 times.
const std::vector<CasRepete>& casRepetes() {
    static const std::vector<CasRepete> cas = {
        {"Life 1.05", "#Life 1.05\n" + repete("#P 0 0\n" + std::string(64, '*') + "\n", 125'000),
         64},
        {"Life 1.06", "#Life 1.06\n" + repete("0 0\n", 8'000'000), 1},
    };
    return cas;
}

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
// The compiler defines these macros under the address and thread sanitizers. The memory test below
// needs to know, since a limit on address space cannot be used with them.
constexpr bool sousSanitizer = true;
#else
constexpr bool sousSanitizer = false;
#endif

// A cell given again is not kept again, so reading needs room for the pattern's cells, not for
// every cell the file wrote: in a child whose address space is bounded to 16 MiB more than it
// holds, the 8 million cells (64 MiB as a list) are read.
TEST(LectureMotifs, UneCelluleRedonneeNEstGardeeQuUneFois) {
    // The skip comes before the texts are built, so a sanitizer run does not spend time or memory
    // on them.
    if (sousSanitizer)
        GTEST_SKIP() << "the sanitizers reserve address space far beyond any bound";
    for (const CasRepete& c : casRepetes()) {
        SCOPED_TRACE(c.nom);
        // The limit is set in a child process because it would otherwise hold for the rest of the
        // test run. The text has been built by then, so it is part of the size the child measures
        // and does not eat into the 16 MiB it is granted on top.
        const pid_t enfant = fork();
        ASSERT_GE(enfant, 0);
        if (enfant == 0) {
            alarm(60); // bounds the wait below whatever the reader does
            // The first number in this Linux file is the total size of the process's address space
            // in pages, which is the quantity RLIMIT_AS bounds.
            std::ifstream statm("/proc/self/statm");
            unsigned long pages = 0;
            statm >> pages;
            // The page count is turned into bytes in `rlim_t`, so that the product is computed in
            // the type the limit is given in.
            const auto taille = static_cast<rlim_t>(pages) * static_cast<rlim_t>(getpagesize());
            // Soft and hard limits are set alike, at the present size plus 16 << 20 bytes.
            const rlimit limite = {taille + (16u << 20), taille + (16u << 20)};
            // The child leaves through `_exit` on every path: a normal return would carry on with
            // the test runner's remaining work in a second process, and `exit` would run the
            // parent's exit handlers and flush its buffers again.
            if (setrlimit(RLIMIT_AS, &limite) != 0)
                _exit(2);
            try {
                const LectureMotif lecture = lisMotif(c.texte, 4096);
                // Both conditions are folded into one exit code, since the child's own
                // expectations would not reach the parent. The optional is tested first, so it is
                // not dereferenced when the text is refused.
                _exit(lecture.motif && lecture.motif->vivantes.size() == c.vivantes ? 0 : 3);
            } catch (const std::bad_alloc&) {
                // Running out of room gets its own code, to tell a reader that keeps repeated
                // cells from one that reads them wrongly.
                _exit(4);
            }
        }
        int etat = 0;
        // The child must be reaped before its status is read, and `waitpid` must return that very
        // child.
        ASSERT_EQ(waitpid(enfant, &etat, 0), enfant);
        // A child stopped by the alarm did not exit normally, so this fails and names the signal.
        // The exit code on the next line means something only once this has passed.
        ASSERT_TRUE(WIFEXITED(etat)) << "the child ended on signal " << WTERMSIG(etat);
        EXPECT_EQ(WEXITSTATUS(etat), 0) << "2: no bound set, 3: wrong pattern, 4: out of memory";
    }
}

// A Macrocell tree that shares each node four ways: 12 lines that fill the largest world, and
// one line more that would double it, refused before anything is expanded.
TEST(LectureMotifs, UnArbreMacrocellPartageSeDeplieJusquALaBorne) {
    std::string arbre = "[M2]\n" + repete("********$", 8) + "\n";
    for (int niveau = 4; niveau <= 12; ++niveau) {
        // Nodes are numbered from 1 in the order of their lines. The leaf is node 1 and the node
        // of level n is number n - 2, so its four quarters are all node n - 3: level 4 points at
        // 1, level 12 at 9.
        const std::string quart = std::to_string(niveau - 3);
        arbre +=
            std::to_string(niveau) + " " + quart + " " + quart + " " + quart + " " + quart + "\n";
    }
    const LectureMotif plein = lisMotif(arbre, 4096);
    ASSERT_TRUE(plein.motif) << plein.erreur;
    EXPECT_EQ(plein.motif->largeur, 4096);
    EXPECT_EQ(plein.motif->hauteur, 4096);
    // An assertion, because the lines after it index into the list.
    ASSERT_EQ(plein.motif->vivantes.size(), std::size_t{4096} * 4096);
    // Cells come in reading order, so in a full world of 4096 columns index 4097 is one full row
    // plus one cell, at column 1 of row 1.
    EXPECT_EQ(plein.motif->vivantes[4097].x, 1);
    EXPECT_EQ(plein.motif->vivantes[4097].y, 1);
    const LectureMotif double_ = lisMotif(arbre + "13 10 10 10 10\n", 4096);
    EXPECT_FALSE(double_.motif);
    EXPECT_EQ(double_.erreur, formate(msgMacrocellTropEtendu, 12, 4096, 4096));
}

// No tree of a pattern that fits the largest world has more than 351,785 nodes: a file of that
// many leaves is read, one more is refused on the line of the one too many.
TEST(LectureMotifs, UnMacrocellDePlusDeNoeudsQuAucunMotifNEstRefuse) {
    // Must agree with the limit the Macrocell reader applies, which the refusal quotes.
    constexpr std::size_t permis = 351'785;
    const std::string feuilles = "[M2]\n" + repete("*$\n", permis);
    const LectureMotif lu = lisMotif(feuilles, 4096);
    ASSERT_TRUE(lu.motif) << lu.erreur;
    // The leaves are not linked to one another, and only the last node read stands for the
    // pattern, so the whole file draws a single cell.
    EXPECT_EQ(lu.motif->vivantes.size(), 1u);
    const LectureMotif refuse = lisMotif(feuilles + "*$\n", 4096);
    EXPECT_FALSE(refuse.motif);
    EXPECT_EQ(refuse.erreur, formate(msgMacrocellTropDeNoeuds, static_cast<int>(permis) + 2,
                                     static_cast<long long>(permis), 4096, 4096));
}

// The kind of a file as the command line judges it: a level, or a pattern of some format.
TEST(GenreDeFichier, SeDecideSurLeContenu) {
    // No format stands for a level file, so one optional column holds both answers of the table.
    constexpr std::optional<FormatMotif> niveau = std::nullopt;
    // A level starts with a whole integer: `12 #Life 1.06` is one, while `3abc` and a lone `-` are
    // not. An empty or blank file counts as a level. The Life and Macrocell headers announce their
    // format only as the first non-blank line; after a `#D` or `#C` line the same text is judged
    // as plain text.
    const struct {
        const char* contenu;
        std::optional<FormatMotif> format;
    } cas[] = {
        {"3\n0 1 0\n0 1 0\n0 1 0\n", niveau},
        {"  \n\t-1 4", niveau},
        {"+4", niveau},
        {"", niveau},
        {" \n \n", niveau},
        {"x = 3, y = 3\nbo$2bo$3o!", FormatMotif::RLE},
        {"#N Glider\n\n   x=3,y=3\n", FormatMotif::RLE},
        {"#C comments and nothing else\n", FormatMotif::RLE},
        {"!Name: Glider\n.O.\n", FormatMotif::TexteBrut},
        {".O.\n..O\nOOO\n", FormatMotif::TexteBrut},
        {"3abc\n", FormatMotif::TexteBrut},
        {"-\n", FormatMotif::TexteBrut},
        {"#C\n3 o\n", FormatMotif::TexteBrut},
        {"#CXRLE Pos=0,0\nx = 0, y = 0\n!", FormatMotif::RLE},
        {"#Life 1.05\n#D Glider\n#P -1 -1\n.*.\n", FormatMotif::Life105},
        {"\n  #Life 1.06  \r\n0 -1\n", FormatMotif::Life106},
        {"#Life 1.06\n", FormatMotif::Life106},
        {"12 #Life 1.06\n", niveau},
        {"#D\n#Life 1.05\n*\n", FormatMotif::TexteBrut},
        {"[M2] (golly 4.2)\n#R B3/S23\n*$\n", FormatMotif::Macrocell},
        {"\n [M2]\n", FormatMotif::Macrocell},
        {"#C\n[M2]\n*$\n", FormatMotif::TexteBrut},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.contenu);
        EXPECT_EQ(estFichierNiveau(c.contenu), !c.format.has_value());
        // `formatAnnonce` is asked only about contents that are not a level, in the same order as
        // the example files are judged further down.
        if (c.format) {
            EXPECT_EQ(formatAnnonce(c.contenu), *c.format);
        }
    }
}

// The surface the rule names, the side of the world that the pattern gets when it is named
// alone, and its loaded line, all worked out by hand: a plane gives its longer side unless the
// initial 20 is larger, while any other pattern gets its own side plus two dead cells each way.
TEST(Surfaces, LaRegleDitLePlanOuLeToreEtLeMondeQuiSuit) {
    // For B3/S23:P50,30 the world is a square of 50, the longer side. P10,10 is raised to the
    // initial 20. The torus of 72 x 48 does not set the side: its 3 x 3 glider needs 3 + 4 = 7,
    // which also gives 20, and a row of 30 cells gives 34. P0,0 is unbounded both ways and so is
    // the same as naming no surface at all, in kind as well as in message.
    const struct {
        const char* texte;
        GenreSurface genre;
        // A side of 0 means that the surface has no bound that way, or that the rule names no
        // surface.
        std::int32_t largeur;
        std::int32_t hauteur;
        std::int32_t monde;
        const char* ligne;
    } cas[] = {
        {"x = 3, y = 3, rule = B3/S23\nbo$2bo$3o!", GenreSurface::Illimitee, 0, 0, 20,
         "Motif RLE chargé : 3 × 3, 5 cellules vivantes\n"},
        {"x = 3, y = 3, rule = B3/S23:P40,40\nbo$2bo$3o!", GenreSurface::Plan, 40, 40, 40,
         "Motif RLE chargé : 3 × 3, 5 cellules vivantes ; prévu pour un plan délimité de 40 × "
         "40\n"},
        {"x = 3, y = 3, rule = b3/s23:p25,25\nbo$2bo$3o!", GenreSurface::Plan, 25, 25, 25,
         "Motif RLE chargé : 3 × 3, 5 cellules vivantes ; prévu pour un plan délimité de 25 × "
         "25\n"},
        {"x = 3, y = 3, rule = B3/S23:P10,10\nbo$2bo$3o!", GenreSurface::Plan, 10, 10, 20,
         "Motif RLE chargé : 3 × 3, 5 cellules vivantes ; prévu pour un plan délimité de 10 × "
         "10\n"},
        {"x = 1, y = 1, rule = B3/S23:P50,30\no!", GenreSurface::Plan, 50, 30, 50,
         "Motif RLE chargé : 1 × 1, 1 cellule vivante ; prévu pour un plan délimité de 50 × 30, il "
         "est chargé dans un monde carré\n"},
        {"x = 2, y = 2, rule = B3/S23:P2,2\n2o$2o!", GenreSurface::Plan, 2, 2, 20,
         "Motif RLE chargé : 2 × 2, 4 cellules vivantes ; prévu pour un plan délimité de 2 × 2\n"},
        {"x = 4096, y = 1, rule = B3/S23:P4096,4096\no!", GenreSurface::Plan, 4096, 4096, 4096,
         "Motif RLE chargé : 4096 × 1, 1 cellule vivante ; prévu pour un plan délimité de 4096 × "
         "4096\n"},
        {"x = 3, y = 3, rule = B3/S23:T72,48\nbo$2bo$3o!", GenreSurface::Tore, 72, 48, 20,
         "Motif RLE chargé : 3 × 3, 5 cellules vivantes ; prévu pour un tore de 72 × 48, il est "
         "chargé dans un monde délimité par un mur\n"},
        // A side of 0 is unbounded: the world's side that way comes from the pattern, 30 wide
        // with two dead cells on each side.
        {"x = 30, y = 1, rule = B3/S23:P0,20\n30o!", GenreSurface::Plan, 0, 20, 34,
         "Motif RLE chargé : 30 × 1, 30 cellules vivantes ; prévu pour un plan de 20 de haut, "
         "illimité en largeur, il est chargé dans un monde carré\n"},
        {"x = 1, y = 1, rule = B3/S23:P50,0\no!", GenreSurface::Plan, 50, 0, 50,
         "Motif RLE chargé : 1 × 1, 1 cellule vivante ; prévu pour un plan de 50 de large, "
         "illimité en hauteur, il est chargé dans un monde carré\n"},
        {"x = 3, y = 3, rule = B3/S23:T0,68\nbo$2bo$3o!", GenreSurface::Tore, 0, 68, 20,
         "Motif RLE chargé : 3 × 3, 5 cellules vivantes ; prévu pour un cylindre de 68 de haut, "
         "illimité en largeur, il est chargé dans un monde délimité par un mur\n"},
        {"x = 1, y = 30, rule = B3/S23:T72,0\no29$o!", GenreSurface::Tore, 72, 0, 34,
         "Motif RLE chargé : 1 × 30, 2 cellules vivantes ; prévu pour un cylindre de 72 de large, "
         "illimité en hauteur, il est chargé dans un monde délimité par un mur\n"},
        {"x = 3, y = 3, rule = B3/S23:P0,0\nbo$2bo$3o!", GenreSurface::Illimitee, 0, 0, 20,
         "Motif RLE chargé : 3 × 3, 5 cellules vivantes\n"},
        {"#Life 1.05\n#R b3s23:P40,40\n#P 0 0\n.*.\n..*\n***\n", GenreSurface::Plan, 40, 40, 40,
         "Motif Life 1.05 chargé : 3 × 3, 5 cellules vivantes ; prévu pour un plan délimité de 40 "
         "× "
         "40\n"},
        {"#Life 1.06\n#R Life:T72,48\n5 5\n", GenreSurface::Tore, 72, 48, 20,
         "Motif Life 1.06 chargé : 1 × 1, 1 cellule vivante ; prévu pour un tore de 72 × 48, il "
         "est "
         "chargé dans un monde délimité par un mur\n"},
        {"x = 30, y = 1, rule = 23/3:T100,100\n30o!", GenreSurface::Tore, 100, 100, 34,
         "Motif RLE chargé : 30 × 1, 30 cellules vivantes ; prévu pour un tore de 100 × 100, il "
         "est "
         "chargé dans un monde délimité par un mur\n"},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.texte);
        // The bound is the largest world's side, so that the plane of 4096 x 4096 is accepted at
        // exactly the limit.
        const LectureMotif lecture = lisMotif(c.texte, 4096);
        ASSERT_TRUE(lecture.motif) << lecture.erreur;
        EXPECT_EQ(lecture.motif->surface.genre, c.genre);
        EXPECT_EQ(lecture.motif->surface.largeur, c.largeur);
        EXPECT_EQ(lecture.motif->surface.hauteur, c.hauteur);
        EXPECT_EQ(tailleMondePourMotif(*lecture.motif), c.monde);
        EXPECT_EQ(messageMotifCharge(*lecture.motif), c.ligne);
    }
}

// The pattern file `chemin` read as `bounded-life FILE` reads it: the pattern, or the line that
// the command line wrote on standard error.
LectureMotif motifDuFichier(const std::string& chemin) {
    // Laid out as `main` receives it, program name first, so the path goes through the same
    // argument checks as on a real command line.
    const char* argv[] = {"bounded-life", chemin.c_str()};
    testing::internal::CaptureStderr();
    std::optional<LigneDeCommande> commande = lisLigneDeCommande(2, argv);
    // Taken back before any return, because Google Test allows one capture of standard error at a
    // time and the next call of this function starts another.
    std::string erreur = testing::internal::GetCapturedStderr();
    // Two outcomes end here: a refused command line, and a file accepted as a level, which carries
    // no pattern. In the second case the message may be empty, and the caller's check of `motif`
    // fails all the same.
    if (!commande || !commande->motif)
        return {std::nullopt, std::move(erreur)};
    // A file that is read must leave standard error empty; a warning beside a valid pattern would
    // fail here.
    EXPECT_EQ(erreur, "");
    return {std::move(commande->motif), {}};
}

// `nom` carries no extension: each example is shipped twice, as `.rle` and as `.cells`. The
// figures are those of the pattern's bounding box and its live cells.
struct Exemple {
    const char* nom;
    std::int32_t largeur;
    std::int32_t hauteur;
    std::size_t population;
};

const Exemple exemples[] = {
    {"glider", 3, 3, 5},           {"lwss", 5, 4, 9},        {"pulsar", 13, 13, 48},
    {"pentadecathlon", 10, 3, 12}, {"r-pentomino", 3, 3, 5}, {"acorn", 7, 3, 7},
    {"gosper-gun", 36, 9, 36},
};

// Size and population are checked on the RLE version only. The drawings are then compared, and
// since a drawing has the size of its box, the plain text version is held to the same figures.
TEST(Exemples, ChaqueFormatDonneLeMemeMotif) {
    for (const Exemple& exemple : exemples) {
        SCOPED_TRACE(exemple.nom);
        const LectureMotif rle = motifDuFichier(cheminExemple(std::string(exemple.nom) + ".rle"));
        const LectureMotif texte =
            motifDuFichier(cheminExemple(std::string(exemple.nom) + ".cells"));
        ASSERT_TRUE(rle.motif) << rle.erreur;
        ASSERT_TRUE(texte.motif) << texte.erreur;
        EXPECT_EQ(rle.motif->format, FormatMotif::RLE);
        EXPECT_EQ(texte.motif->format, FormatMotif::TexteBrut);
        EXPECT_EQ(rle.motif->largeur, exemple.largeur);
        EXPECT_EQ(rle.motif->hauteur, exemple.hauteur);
        EXPECT_EQ(rle.motif->vivantes.size(), exemple.population);
        EXPECT_EQ(dessin(*rle.motif), dessin(*texte.motif));
    }
}

// The kind of an example file, judged on its content as the command line judges it.
std::optional<FormatMotif> formatDeLExemple(const std::string& nom) {
    const LectureFichier lecture = lisFichierEntier(cheminExemple(nom).c_str());
    // An expectation, because Google Test's assertions return without a value and this function
    // has one to give back.
    EXPECT_TRUE(lecture.contenu) << lecture.erreur;
    // A file that cannot be read is taken as empty, which is judged a level, so the caller's
    // comparison with a pattern format fails instead of the test dereferencing nothing.
    const std::string contenu = lecture.contenu.value_or("");
    if (estFichierNiveau(contenu))
        return std::nullopt;
    return formatAnnonce(contenu);
}

// The examples must be told apart from levels by content alone, since neither function called here
// is given the file's name.
TEST(Exemples, SontReconnusCommeMotifs) {
    for (const Exemple& exemple : exemples) {
        SCOPED_TRACE(exemple.nom);
        EXPECT_EQ(formatDeLExemple(std::string(exemple.nom) + ".rle"), FormatMotif::RLE);
        EXPECT_EQ(formatDeLExemple(std::string(exemple.nom) + ".cells"), FormatMotif::TexteBrut);
    }
    EXPECT_EQ(formatDeLExemple("gosper-gun-1.05.lif"), FormatMotif::Life105);
    EXPECT_EQ(formatDeLExemple("acorn-1.06.lif"), FormatMotif::Life106);
    EXPECT_EQ(formatDeLExemple("glider-walled-40.rle"), FormatMotif::RLE);
    EXPECT_EQ(formatDeLExemple("lwss-torus-72x48.rle"), FormatMotif::RLE);
}

// Every example's loaded line, its three figures counted on the pattern's known shape: the gun
// is 36 × 9 with 36 cells, the acorn 7 × 3 with 7, the pulsar 13 × 13 with 4 × 12.
TEST(Exemples, LaLigneDeChargementDonneLesChiffresDuMotif) {
    const struct {
        const char* fichier;
        const char* ligne;
    } cas[] = {
        {"glider.rle", "Motif RLE chargé : 3 × 3, 5 cellules vivantes\n"},
        {"glider.cells", "Motif texte brut chargé : 3 × 3, 5 cellules vivantes\n"},
        {"lwss.rle", "Motif RLE chargé : 5 × 4, 9 cellules vivantes\n"},
        {"lwss.cells", "Motif texte brut chargé : 5 × 4, 9 cellules vivantes\n"},
        {"pulsar.rle", "Motif RLE chargé : 13 × 13, 48 cellules vivantes\n"},
        {"pulsar.cells", "Motif texte brut chargé : 13 × 13, 48 cellules vivantes\n"},
        {"pentadecathlon.rle", "Motif RLE chargé : 10 × 3, 12 cellules vivantes\n"},
        {"pentadecathlon.cells", "Motif texte brut chargé : 10 × 3, 12 cellules vivantes\n"},
        {"r-pentomino.rle", "Motif RLE chargé : 3 × 3, 5 cellules vivantes\n"},
        {"r-pentomino.cells", "Motif texte brut chargé : 3 × 3, 5 cellules vivantes\n"},
        {"acorn.rle", "Motif RLE chargé : 7 × 3, 7 cellules vivantes\n"},
        {"acorn.cells", "Motif texte brut chargé : 7 × 3, 7 cellules vivantes\n"},
        {"gosper-gun.rle", "Motif RLE chargé : 36 × 9, 36 cellules vivantes\n"},
        {"gosper-gun.cells", "Motif texte brut chargé : 36 × 9, 36 cellules vivantes\n"},
        {"gosper-gun-1.05.lif", "Motif Life 1.05 chargé : 36 × 9, 36 cellules vivantes\n"},
        {"acorn-1.06.lif", "Motif Life 1.06 chargé : 7 × 3, 7 cellules vivantes\n"},
        {"glider-walled-40.rle", "Motif RLE chargé : 3 × 3, 5 cellules vivantes ; prévu pour un "
                                 "plan délimité de 40 × 40\n"},
        {"lwss-torus-72x48.rle", "Motif RLE chargé : 5 × 4, 9 cellules vivantes ; prévu pour un "
                                 "tore de 72 × 48, il est chargé dans un monde délimité par un "
                                 "mur\n"},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.fichier);
        const std::string chemin = cheminExemple(c.fichier);
        const LectureMotif lecture = motifDuFichier(chemin);
        ASSERT_TRUE(lecture.motif) << lecture.erreur;
        // Called with the pattern alone, `messageMotifCharge` says nothing of the window. The form
        // that takes the world's side and the window's size is tested under Messages.
        EXPECT_EQ(messageMotifCharge(*lecture.motif), c.ligne);
    }
}

// The Life files hold the same shapes as the RLE ones, drawn from coordinates of their own:
// blocks around the gun's centre, cells around the acorn's.
TEST(Exemples, LesFichiersLifeDonnentLesMemesMotifsQueLeRLE) {
    const struct {
        const char* life;
        const char* rle;
        FormatMotif format;
    } cas[] = {
        {"gosper-gun-1.05", "gosper-gun", FormatMotif::Life105},
        {"acorn-1.06", "acorn", FormatMotif::Life106},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.life);
        const LectureMotif life = motifDuFichier(cheminExemple(std::string(c.life) + ".lif"));
        const LectureMotif rle = motifDuFichier(cheminExemple(std::string(c.rle) + ".rle"));
        ASSERT_TRUE(life.motif) << life.erreur;
        ASSERT_TRUE(rle.motif) << rle.erreur;
        EXPECT_EQ(life.motif->format, c.format);
        EXPECT_EQ(dessin(*life.motif), dessin(*rle.motif));
    }
    // Written out by hand, so that the acorn is also held to a known shape and not only to its RLE
    // twin, which could carry the same mistake.
    const LectureMotif gland = motifDuFichier(cheminExemple("acorn-1.06.lif"));
    ASSERT_TRUE(gland.motif);
    EXPECT_EQ(dessin(*gland.motif), (std::vector<std::string>{".O.....", "...O...", "OO..OOO"}));
}

class FichierMotif : public DossierDeTest {};

// Neither path gets as far as the pattern reader, so the message is not wrapped in the one for a
// malformed pattern. The absent file is refused on opening and the folder on reading, each with
// its reason in words.
TEST_F(FichierMotif, AbsentOuDossierEstRefuseAvecSaRaison) {
    const std::string absent = (dossier / "absent.rle").string(), lui = dossier.string();
    const struct {
        const char* nom;
        std::string chemin, erreur;
    } cas[] = {
        {"absent", absent,
         formate(msgOuvertureFichier, absent.c_str(), "fichier ou dossier introuvable")},
        {"dossier", lui, formate(msgLectureFichier, lui.c_str(), "c'est un dossier")},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        const LectureMotif lecture = motifDuFichier(c.chemin);
        EXPECT_FALSE(lecture.motif);
        EXPECT_EQ(lecture.erreur, c.erreur);
    }
}

TEST_F(FichierMotif, MalFormeEstRefuseEnNommantLeFichier) {
    const std::string chemin = ecrit("bad.rle", "#C\nx = 2, y = 1\n0o!\n");
    const LectureMotif lecture = motifDuFichier(chemin);
    EXPECT_FALSE(lecture.motif);
    EXPECT_EQ(lecture.erreur,
              formate(msgMotifRefuse, chemin.c_str(), formate(msgRLECompteNul, 3, "0").c_str()));
}

TEST_F(FichierMotif, TropLongNestPasLu) {
    // A sparse file one byte longer than the largest file any world needs.
    const std::string chemin = ecrit("long.cells", "O\n");
    // The file is lengthened without its bytes being written, and the added part reads as zeros.
    // Those zeros would be unexpected characters in a plain text pattern, so getting the size
    // message shows that the length is judged before the content.
    std::filesystem::resize_file(chemin, static_cast<std::uintmax_t>(octetsMaxFichier) + 1);
    const LectureMotif lecture = motifDuFichier(chemin);
    EXPECT_FALSE(lecture.motif);
    EXPECT_EQ(lecture.erreur, formate(msgFichierTropGrand, chemin.c_str(),
                                      static_cast<long long>(octetsMaxFichier)));
}

// Drawings for the placement tests come from the plain text reader, with a bound of 100 that is
// well above their sizes. A drawing that is refused fails the test and gives an empty pattern, so
// the caller can go on.
Motif motifDessine(std::string_view rangees) {
    LectureMotif lecture = lisMotifTexteBrut(rangees, 100);
    EXPECT_TRUE(lecture.motif) << lecture.erreur;
    return lecture.motif.value_or(Motif{});
}

TEST(Placement, CentreLeMotifDansUnMondeEfface) {
    // (6 - 3) / 2 = 1 column to the left and (6 - 2) / 2 = 2 rows above.
    Grille grille;
    // The world starts full of live cells, so the dead border in the expected rows proves that the
    // old content was erased and not just drawn over.
    std::int32_t** monde = mondeDepuisLignes(grille, Lignes(6, "OOOOOO"));
    // An empty string means the pattern was placed; otherwise the result is the message to show.
    EXPECT_EQ(placeMotif(monde, 6, motifDessine("OOO\nO..")), "");
    const Lignes attendues = {
        "......", "......", ".OOO..", ".O....", "......", "......",
    };
    EXPECT_EQ(lignesDuMonde(monde, 6), attendues);
}

// With both sides equal the margin is (3 - 3) / 2 = 0, and the two live corners show that the
// pattern reaches the first and last cells in both directions.
TEST(Placement, UnMotifDeLaTailleDuMondeLeRemplit) {
    Grille grille;
    std::int32_t** monde = alloueMonde(grille, 3);
    EXPECT_EQ(placeMotif(monde, 3, motifDessine("O..\n...\n..O")), "");
    EXPECT_EQ(lignesDuMonde(monde, 3), (Lignes{"O..", "...", "..O"}));
}

// Each side is tried alone, 4 x 1 and 1 x 4 in a world of 3, so a check of only the width or only
// the height would fail. The full world must come out empty: it is erased even when the pattern is
// refused.
TEST(Placement, UnMotifTropGrandEstRefuseEtLeMondeResteVide) {
    const struct {
        const char* nom;
        const char* rangees;
        std::int32_t largeur;
        std::int32_t hauteur;
    } cas[] = {{"trop large", "OOOO", 4, 1}, {"trop haut", "O\nO\nO\nO", 1, 4}};
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        Grille grille;
        std::int32_t** monde = mondeDepuisLignes(grille, Lignes(3, "OOO"));
        EXPECT_EQ(placeMotif(monde, 3, motifDessine(c.rangees)),
                  formate(msgMotifTropGrand, c.largeur, c.hauteur, 3, 3));
        EXPECT_EQ(lignesDuMonde(monde, 3), (Lignes{"...", "...", "..."}));
    }
}

// The side is the longer one plus 4, two dead cells on each side, but at least 20. So 16 + 4 stays
// at 20, 17 + 4 is the first to go beyond it, and 36 gives 40 whichever way the pattern lies.
TEST(Placement, TailleDuMondeLaissantDeuxCellulesMortesAutour) {
    const struct {
        std::int32_t largeur;
        std::int32_t hauteur;
        std::int32_t taille;
    } cas[] = {{3, 3, 20}, {16, 16, 20}, {17, 1, 21}, {1, 36, 40}, {36, 9, 40}};
    for (const auto& c : cas) {
        SCOPED_TRACE(testing::Message() << c.largeur << " x " << c.hauteur);
        // The pattern is built with sizes and no cells, and its surface is left at the default, so
        // the result depends on width and height alone.
        EXPECT_EQ(tailleMondePourMotif(Motif{FormatMotif::RLE, c.largeur, c.hauteur, {}}),
                  c.taille);
    }
}

// The noun follows French usage, singular for 0 and 1 and plural from 2. The repeated cell -5,7 is
// counted once, and columns -5 to -1 give a width of 5. In the Life 1.05 row, the blocks at rows
// -4 and 0 give a height of 5.
TEST(Messages, LaLigneDeChargementDitFormatTailleEtPopulation) {
    const struct {
        const char* texte;
        const char* ligne;
    } cas[] = {
        {"x = 3, y = 3\nbo$2bo$3o!", "Motif RLE chargé : 3 × 3, 5 cellules vivantes\n"},
        {"!c\n.\n.O", "Motif texte brut chargé : 2 × 2, 1 cellule vivante\n"},
        {"x = 0, y = 0\n!", "Motif RLE chargé : 0 × 0, 0 cellule vivante\n"},
        {"#Life 1.05\n#P 10 -4\n*...*\n#P 10 0\n*\n",
         "Motif Life 1.05 chargé : 5 × 5, 3 cellules vivantes\n"},
        {"#Life 1.06\n-5 7\n-5 7\n-1 7\n", "Motif Life 1.06 chargé : 5 × 1, 2 cellules vivantes\n"},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.texte);
        const LectureMotif lecture = lisMotif(c.texte, 20);
        ASSERT_TRUE(lecture.motif) << lecture.erreur;
        EXPECT_EQ(messageMotifCharge(*lecture.motif), c.ligne);
    }
}

// A tile is its cell less a 2-pixel line, and a cell the window's side over the world's, rounded
// down: the tiles show from 3 pixels a cell each way. When the window shows none, the loaded line
// gives the smallest window that does, 3N × 3N for a world of N × N, or says that none can once
// that passes the 8192 pixels a window may have. The rows at 200 and 2730 are the figures that
// --help gives.
TEST(Messages, LaLigneDeChargementDitQuelleFenetreMontreUnMondeQuiNeSeVoitPas) {
    const Motif glisseur = *lisMotif("x = 3, y = 3\nbo$2bo$3o!", 20).motif;
    const std::string charge = "Motif RLE chargé : 3 × 3, 5 cellules vivantes";
    // With 200 cells in 600 pixels a cell has 3 pixels; with 201 it has 2, and 3 × 201 = 603 is
    // asked for. Either side can fall short: 234 cells fit in a width of 800, at 3 pixels each,
    // but not in a height of 700. From 2731 cells on, 3 × 2731 = 8193 passes the largest window,
    // so the second wording is used.
    const struct {
        std::int32_t taille, largeur, hauteur;
        std::string ajout;
    } cas[] = {
        {20, 600, 700, ""},
        {200, 600, 700, ""},
        {201, 600, 700,
         " ; agrandissez la fenêtre à au moins 603 × 603 pixels pour voir les cellules"},
        {210, 600, 700,
         " ; agrandissez la fenêtre à au moins 630 × 630 pixels pour voir les cellules"},
        {234, 800, 700,
         " ; agrandissez la fenêtre à au moins 702 × 702 pixels pour voir les cellules"},
        {20, 59, 700, " ; agrandissez la fenêtre à au moins 60 × 60 pixels pour voir les cellules"},
        {20, 600, 59, " ; agrandissez la fenêtre à au moins 60 × 60 pixels pour voir les cellules"},
        {2730, 8190, 8190, ""},
        {2730, 600, 700,
         " ; agrandissez la fenêtre à au moins 8190 × 8190 pixels pour voir les cellules"},
        {2731, 8192, 8192,
         " ; aucune fenêtre ne montre les cellules, il leur faudrait 8193 × 8193 pixels et une "
         "fenêtre en a au plus 8192 de côté"},
        {4096, 600, 700,
         " ; aucune fenêtre ne montre les cellules, il leur faudrait 12288 × 12288 pixels et une "
         "fenêtre en a au plus 8192 de côté"},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(testing::Message() << c.taille << " in " << c.largeur << " x " << c.hauteur);
        // The advice goes before the line's end, so the message stays on one line whatever is
        // added to it.
        EXPECT_EQ(messageMotifCharge(glisseur, c.taille, c.largeur, c.hauteur),
                  charge + c.ajout + "\n");
    }
    // The help text repeats the limits 200 and 2730 by hand. These two searches tie it to the
    // table above, so that a change to the window or the tile size cannot leave the help behind.
    const std::string aide = msgAide;
    EXPECT_NE(aide.find("N jusqu'à 200 dans la fenêtre de 600 × 700"), std::string::npos);
    EXPECT_NE(aide.find("2730 au plus"), std::string::npos);
}

// A file named alone on the command line: a walled plane brings its own world's side, and the
// Life formats are read as patterns in both forms of the command line.
class LigneDeCommandeMotif : public DossierDeTest {};

TEST_F(LigneDeCommandeMotif, LeFichierSeulOuAvecUneTailleDonneLeMonde) {
    // Alone, the plane of 30 × 60 gives its longer side, 60, and the torus is ignored in favour of
    // the initial 20. A size on the command line wins over the plane: 30, not 40. The cells at
    // columns -20 and 20 span 41, plus 4 makes 45; rows 9 to 30 span 22, which makes 26. The
    // coordinate -4000000000 is beyond 32 bits, and only its distance to the other cells matters.
    const struct {
        const char* nom;
        const char* contenu;
        const char* taille; // the size argument, or none for the file alone
        std::int32_t monde;
        std::int32_t largeur;
        std::int32_t hauteur;
    } cas[] = {
        {"plan.rle", "x = 3, y = 3, rule = B3/S23:P40,40\nbo$2bo$3o!", nullptr, 40, 3, 3},
        {"plan-rect.rle", "x = 3, y = 3, rule = B3/S23:P30,60\nbo$2bo$3o!", nullptr, 60, 3, 3},
        {"tore.rle", "x = 3, y = 3, rule = B3/S23:T72,48\nbo$2bo$3o!", nullptr, 20, 3, 3},
        {"plan-30.rle", "x = 3, y = 3, rule = B3/S23:P40,40\nbo$2bo$3o!", "30", 30, 3, 3},
        {"gun.lif", "#Life 1.05\n#P -20 0\n*\n#P 20 0\n*\n", nullptr, 45, 41, 1},
        {"gun-30.lif", "#Life 1.05\n#P -1 -1\n.*.\n..*\n***\n", "30", 30, 3, 3},
        {"far.lif", "#Life 1.06\n-4000000000 9\n-4000000000 30\n", nullptr, 26, 1, 22},
        {"far-25.lif", "#Life 1.06\n7 7\n", "25", 25, 1, 1},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        const std::string chemin = ecrit(c.nom, c.contenu);
        // The size, when there is one, comes between the program name and the file, which is
        // always last.
        std::vector<const char*> argv = {"bounded-life"};
        if (c.taille != nullptr)
            argv.push_back(c.taille);
        argv.push_back(chemin.c_str());
        testing::internal::CaptureStderr();
        const auto commande = lisLigneDeCommande(static_cast<int>(argv.size()), argv.data());
        // The capture is closed and compared before the assertions that may leave the test, so it
        // is not still open when another test starts one.
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
        ASSERT_TRUE(commande.has_value());
        EXPECT_EQ(commande->tailleMonde, c.monde);
        // A file gives a pattern or a level, not both: with a pattern read, the level pointer must
        // stay null.
        EXPECT_EQ(commande->niveau, nullptr);
        ASSERT_TRUE(commande->motif.has_value());
        EXPECT_EQ(commande->motif->largeur, c.largeur);
        EXPECT_EQ(commande->motif->hauteur, c.hauteur);
    }
}

} // namespace
