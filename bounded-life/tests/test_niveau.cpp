// Loading level files: the trace on standard output, the complaints on standard error, the
// world size and the cells afterwards, for good files and for each way a file can be bad.
#include "dossier_de_test.h"
#include "fichier.h"
#include "grille_de_test.h"
#include "niveau.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace {

using ::testing::internal::CaptureStderr;
using ::testing::internal::CaptureStdout;
using ::testing::internal::GetCapturedStderr;
using ::testing::internal::GetCapturedStdout;

// Each test loads into a cleared 20 x 20 world, as the program does before it reads a file.
class ChargeNiveau : public DossierDeTest {
  protected:
    // The base class is set up first, then `monde` is built from 20 dead rows. The tests for
    // unreadable and oversized files expect a side of 20 after a refusal, so they rely on this
    // starting state.
    void SetUp() override {
        DossierDeTest::SetUp();
        monde = mondeDepuisLignes(grille, mondeMort(20));
    }

    std::string ecrisFichier(const std::string& contenu) { return ecrit("niveau.txt", contenu); }

    // Loads `chemin` and keeps what the loader wrote on each stream.
    void charge(const std::string& chemin, std::int32_t nbrLigne) {
        // Both captures start just before the load and are collected just after it. GoogleTest
        // allows one capturer per stream at a time, so a capture left open would abort the next
        // call, and a failed expectation printed in between would end up in the captured text.
        CaptureStdout();
        CaptureStderr();
        // `nbrLigne` is the side the caller asks for; the loader compares it with the first number
        // of the file. `sortie` and `erreur` are overwritten by each call, so check them before
        // loading again.
        chargeNiveauFichier(chemin.c_str(), monde, nbrLigne);
        erreur = GetCapturedStderr();
        sortie = GetCapturedStdout();
    }

    // Handed to `mondeDepuisLignes` together with the rows, and kept as a member so that it lasts
    // as long as `monde` is in use.
    Grille grille;
    std::int32_t** monde = nullptr;
    std::string sortie, erreur;
};

struct CasNiveau {
    const char* nom;
    const char* contenu;
    // The side asked of the loader. When the file declares another one, such as 5 for 4, the world
    // is left alone.
    std::int32_t nbrLigne;
    const char* sortie;
    const char* erreur; // "@" stands for the file's path
    // Side of the world after the load: the declared one once it is accepted, even if the cells
    // then stop early, or the 20 set before the load when it is not.
    std::int32_t taille;
    // 'O' is a 1, '.' a 0 and '?' a cell holding some other value, such as -2147483648.
    Lignes coin; // top-left 4 x 4 corner of the grid afterwards
};

// Defined above the table because the table copies it while it is being initialised, and objects
// in one source file are initialised in order.
const Lignes vide4 = {"....", "....", "....", "...."};

// The trace runs one position ahead of the cells, since the size takes (0, 0). In "2\n1 0\n0 1\n"
// the values are stored as 1 0 over 0 1, but traced as 2 (0, 0), 1 (0, 1), 0 (1, 0), 0 (1, 1); the
// last cell is stored without a trace line. Positions in complaints are line and column counted
// from 1: the x of "1 1 x 1" on the second line is at 2:5.
const CasNiveau casNiveaux[] = {
    {"three rows of three",
     "3\n0 1 0\n0 1 0\n0 1 0\n",
     3,
     "3 (0, 0)\n0 (0, 1)\n1 (0, 2)\n0 (1, 0)\n0 (1, 1)\n1 (1, 2)\n0 (2, 0)\n0 (2, 1)\n1 (2, 2)\n",
     "",
     3,
     {".O..", ".O..", ".O..", "...."}},
    {"all on one line",
     "3 0 1 0 0 1 0 0 1 0",
     3,
     "3 (0, 0)\n0 (0, 1)\n1 (0, 2)\n0 (1, 0)\n0 (1, 1)\n1 (1, 2)\n0 (2, 0)\n0 (2, 1)\n1 (2, 2)\n",
     "",
     3,
     {".O..", ".O..", ".O..", "...."}},
    {"empty file", "", 4, "", "", 20, vide4},
    {"declared size only", "4\n", 4, "4 (0, 0)\n", "", 4, vide4},
    {"size mismatch", "5\n1 1 1 1 1\n", 4, "PROBLEME DE DIMENSION\n", "", 20, vide4},
    {"size below 1", "0\n1 1 1\n", 0, "PROBLEME DE DIMENSION\n", "", 20, vide4},
    {"early end",
     "3\n1 1 1\n1\n",
     3,
     "3 (0, 0)\n1 (0, 1)\n1 (0, 2)\n1 (1, 0)\n1 (1, 1)\n",
     "",
     3,
     {"OOO.", "O...", "....", "...."}},
    {"extra values are neither stored nor traced",
     "2\n1 0\n0 1\n1 1 1 1\n",
     2,
     "2 (0, 0)\n1 (0, 1)\n0 (1, 0)\n0 (1, 1)\n",
     "",
     2,
     {"O...", ".O..", "....", "...."}},
    {"signs and 32-bit limits",
     "2 +1 -0 -2147483648 2147483647",
     2,
     "2 (0, 0)\n1 (0, 1)\n0 (1, 0)\n-2147483648 (1, 1)\n",
     "",
     2,
     {"O...", "??..", "....", "...."}},
    {"letter among the cells",
     "3\n1 1 x 1\n",
     3,
     "3 (0, 0)\n1 (0, 1)\n1 (0, 2)\n",
     "bounded-life: @:2:5: « x » n'est pas un entier de 32 bits ; la lecture s'arrête là\n",
     3,
     {"OO..", "....", "....", "...."}},
    {"number glued to letters",
     "2\n1 1\n12abc 1\n",
     2,
     "2 (0, 0)\n1 (0, 1)\n1 (1, 0)\n",
     "bounded-life: @:3:1: « 12abc » n'est pas un entier de 32 bits ; la lecture s'arrête là\n",
     2,
     {"OO..", "....", "....", "...."}},
    {"cell value beyond 32 bits",
     "2\n1 2147483648 1 1\n",
     2,
     "2 (0, 0)\n1 (0, 1)\n",
     "bounded-life: @:2:3: « 2147483648 » n'est pas un entier de 32 bits ; la lecture s'arrête "
     "là\n",
     2,
     {"O...", "....", "....", "...."}},
    {"doubled sign",
     "2\n1 +-1 1 1\n",
     2,
     "2 (0, 0)\n1 (0, 1)\n",
     "bounded-life: @:2:3: « +-1 » n'est pas un entier de 32 bits ; la lecture s'arrête là\n",
     2,
     {"O...", "....", "....", "...."}},
    {"widest 32-bit integers, with leading zeros up to their length",
     "2 -2147483648 +2147483647 00000000001 -0000000001",
     2,
     "2 (0, 0)\n-2147483648 (0, 1)\n2147483647 (1, 0)\n1 (1, 1)\n",
     "",
     2,
     {"??..", "O?..", "....", "...."}},
    {"a token longer than any 32-bit integer is cut short",
     "2\n1 000000000001 1 1\n",
     2,
     "2 (0, 0)\n1 (0, 1)\n",
     "bounded-life: @:2:3: « 00000000000... » n'est pas un entier de 32 bits ; la lecture "
     "s'arrête là\n",
     2,
     {"O...", "....", "....", "...."}},
    {"a byte-order mark is skipped where the file is read",
     "\xEF\xBB\xBF"
     "2\n1 0\n0 1\n",
     2,
     "2 (0, 0)\n1 (0, 1)\n0 (1, 0)\n0 (1, 1)\n",
     "",
     2,
     {"O...", ".O..", "....", "...."}},
    {"a byte above ASCII is quoted as it is",
     "2\n1 \xC3\xA9 1 1\n",
     2,
     "2 (0, 0)\n1 (0, 1)\n",
     "bounded-life: @:2:3: « \xC3\xA9 » n'est pas un entier de 32 bits ; la lecture s'arrête là\n",
     2,
     {"O...", "....", "....", "...."}},
    {"letter before the size", "abc\n1 1 1 1\n", 2, "",
     "bounded-life: @:1:1: « abc » n'est pas un entier de 32 bits ; la lecture s'arrête là\n", 20,
     vide4},
    {"size beyond 32 bits", "  -99999999999 1 1 1 1\n", 2, "",
     "bounded-life: @:1:3: « -9999999999... » n'est pas un entier de 32 bits ; la lecture s'arrête "
     "là\n",
     20, vide4},
};

// Puts the real path in place of the first '@', as the path changes with the test's folder while
// the table is fixed. A text without '@', such as the empty one of a good file, comes back
// unchanged.
std::string avecChemin(std::string texte, const std::string& chemin) {
    if (const auto arobase = texte.find('@'); arobase != std::string::npos)
        texte.replace(arobase, 1, chemin);
    return texte;
}

TEST_F(ChargeNiveau, TraceRangeEtRefuseCommeLeDitLeFichier) {
    for (const auto& c : casNiveaux) {
        SCOPED_TRACE(c.nom);
        // The cases share one world, and an accepted file changes its side, to 3 after the first
        // case. The side goes back to 20 before the clearing, because `initMonde` is given no
        // size; a 20 found afterwards then means that the file did not change it.
        taille_monde_delimitee = 20;
        initMonde(monde);
        const auto chemin = ecrisFichier(c.contenu);
        charge(chemin, c.nbrLigne);
        EXPECT_EQ(sortie, c.sortie);
        EXPECT_EQ(erreur, avecChemin(c.erreur, chemin));
        EXPECT_EQ(taille_monde_delimitee, c.taille);
        // Four rows and columns are compared even when the side is 2 or 3, which also shows that
        // nothing was written just outside the smaller world.
        EXPECT_EQ(lignesDuMonde(monde, 4), c.coin);
    }
}

// The first index is the column and the second the row: in "7 -1" over "0 +1", the -1 lands in
// `monde[1][0]` and the 0 below the 7 in `monde[0][1]`. Values other than 0 and 1 are stored as
// they are.
TEST_F(ChargeNiveau, RangeLesAutresValeursTellesQuelles) {
    charge(ecrisFichier("2\n7 -1\n0 +1\n"), 2);
    EXPECT_EQ(monde[0][0], 7);
    EXPECT_EQ(monde[1][0], -1);
    EXPECT_EQ(monde[0][1], 0);
    EXPECT_EQ(monde[1][1], 1);
}

TEST_F(ChargeNiveau, SignaleUnFichierQuiNePeutEtreOuvertNiLu) {
    // The folder itself serves as the second path: on Linux a directory can be opened for reading
    // and fails when it is read, so it calls for a different message from a missing file.
    const std::string absent = (dossier / "absent.txt").string(), lui = dossier.string();
    const struct {
        std::string chemin, erreur;
    } cas[] = {
        {absent,
         "bounded-life: impossible d'ouvrir '" + absent + "' : fichier ou dossier introuvable\n"},
        {lui, "bounded-life: impossible de lire '" + lui + "' : c'est un dossier\n"},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.chemin);
        charge(c.chemin, 3);
        EXPECT_EQ(sortie, "");
        EXPECT_EQ(erreur, c.erreur);
        EXPECT_EQ(taille_monde_delimitee, 20);
        EXPECT_EQ(lignesDuMonde(monde), mondeMort(20));
    }
}

// A file of a side and then endless garbage with no blank: the token is refused after the
// length of the longest 32-bit integer, whatever follows, and a huge file is not read at all.
TEST_F(ChargeNiveau, RefuseAussitotLesJetonsSansFinEtLesFichiersEnormes) {
    // The text is 1,048,576 sevens after "20 ", so the token starts at column 4. The complaint
    // quotes its first 11 characters, the length of "-2147483648".
    const std::string sansFin = "20 " + std::string(1 << 20, '7');
    CaptureStdout();
    CaptureStderr();
    chargeNiveau(sansFin, "sans-fin", monde, 20);
    EXPECT_EQ(GetCapturedStderr(), "bounded-life: sans-fin:1:4: « 77777777777... » n'est pas un "
                                   "entier de 32 bits ; la lecture s'arrête là\n");
    EXPECT_EQ(GetCapturedStdout(), "20 (0, 0)\n");

    const auto chemin = ecrisFichier("20 ");
    // Grows the file to 4,294,967,296 bytes, one more than an unsigned 32-bit size can hold. The
    // braces make the shift 64 bits wide, as 4 << 30 would overflow an int.
    std::filesystem::resize_file(chemin, std::uintmax_t{4} << 30);
    taille_monde_delimitee = 20;
    charge(chemin, 20);
    EXPECT_EQ(sortie, "");
    EXPECT_EQ(erreur, "bounded-life: '" + chemin + "' dépasse " + std::to_string(octetsMaxFichier) +
                          " octets, plus qu'aucun monde n'en demande ; il n'est pas lu\n");

    // A stream with no end and no size to check first is read only up to the bound.
    charge("/dev/zero", 20);
    EXPECT_EQ(sortie, "");
    EXPECT_EQ(erreur, "bounded-life: '/dev/zero' dépasse " + std::to_string(octetsMaxFichier) +
                          " octets, plus qu'aucun monde n'en demande ; il n'est pas lu\n");
    EXPECT_EQ(taille_monde_delimitee, 20);
}

// A file last written after January 2038 (a clock set ahead, a copy from such a machine) is
// read as any other, on 32-bit machines too.
TEST_F(ChargeNiveau, LitUnFichierDateDApres2038) {
    const auto chemin = ecrisFichier("2\n1 0\n0 1\n");
    // touch sets the date whatever this test's own time_t can hold.
    ASSERT_EQ(std::system(("touch -d 2040-01-01 '" + chemin + "'").c_str()), 0);
    charge(chemin, 2);
    // The date shows through the error stream: a file refused for it would leave a complaint here
    // and the two live cells unset.
    EXPECT_EQ(erreur, "");
    EXPECT_EQ(monde[0][0], 1);
    EXPECT_EQ(monde[1][1], 1);
}

// The whole text has to be the number: one optional sign, then decimal digits, with no blank
// before or after. The limits are tested on both sides, 2147483647 being read and 2147483648
// refused.
TEST(LisEntier32, NeLitQueDesEntiersDecimauxComplets) {
    struct Cas {
        const char* texte;
        bool lu;
        // Compared only when `lu` is true; the 0 in the refused rows is a filler, not a promise
        // about what the function leaves in its output.
        std::int32_t valeur;
    };
    const Cas cas[] = {
        {"0", true, 0},
        {"42", true, 42},
        {"+7", true, 7},
        {"-7", true, -7},
        {"007", true, 7},
        {"2147483647", true, INT32_MAX},
        {"-2147483648", true, INT32_MIN},
        {"2147483648", false, 0},
        {"", false, 0},
        {"+", false, 0},
        {"-", false, 0},
        {"+-1", false, 0},
        {"1.5", false, 0},
        {"0x10", false, 0},
        {" 1", false, 0},
        {"1 ", false, 0},
        {"ten", false, 0},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.texte);
        // Declared inside the loop so that a number read for one text cannot pass for the result
        // of the next.
        std::int32_t valeur = 0;
        EXPECT_EQ(lisEntier32(c.texte, valeur), c.lu);
        if (c.lu) {
            EXPECT_EQ(valeur, c.valeur);
        }
    }
}

} // namespace
