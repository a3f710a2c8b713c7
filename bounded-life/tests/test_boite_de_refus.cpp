// The refusal box's text: a long line broken at spaces into lines that the box can show, each
// word kept whole where it fits, a longer one cut, and no UTF-8 character cut in two.
#include "boite_de_refus.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(CoupeEnLignes, CoupeAuxEspacesSansCouperUnCaractere) {
    const struct {
        const char* nom;
        std::string texte;
        std::size_t largeur;
        std::string attendu;
    } cas[] = {
        {"a short line stays as it is", "bounded-life: refus\n", 20, "bounded-life: refus\n"},
        {"broken at the last space that fits", "un deux trois quatre\n", 9,
         "un deux\ntrois\nquatre\n"},
        {"a word exactly as wide as a line", "abcdefghi jk\n", 9, "abcdefghi\njk\n"},
        {"a word wider than a line is cut", "aaaaaaaaaaaaaaaaaaaaaaa b\n", 10,
         "aaaaaaaaaa\naaaaaaaaaa\naaa b\n"},
        {"accents count as one character each", "éééé éééé\n", 4, "éééé\néééé\n"},
        {"a long name of accents is cut between characters", "ééééééé\n", 3, "ééé\nééé\né\n"},
        {"lines of their own stay apart", "un\ndeux\n", 20, "un\ndeux\n"},
        {"the last line without a line feed gets one", "un deux", 4, "un\ndeux\n"},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        EXPECT_EQ(coupeEnLignes(c.texte, c.largeur), c.attendu);
    }
}

// The box's lines are 60 characters at most: a line of exactly 60 stays whole, one of 61 is
// broken at its last space.
TEST(TexteDeLaBoite, DesLignesDeSoixanteCaracteresAuPlus) {
    const std::string soixante = "bounded-life: " + std::string(46, 'n');
    ASSERT_EQ(soixante.size(), 60u);
    EXPECT_EQ(texteDeLaBoite(soixante + "\n"), soixante + "\n");
    EXPECT_EQ(texteDeLaBoite(soixante + "é\n"), "bounded-life:\n" + std::string(46, 'n') + "é\n");
    EXPECT_EQ(texteDeLaBoite("bounded-life: " + std::string(45, 'n') + " x\n"),
              "bounded-life: " + std::string(45, 'n') + "\nx\n");
}

} // namespace
