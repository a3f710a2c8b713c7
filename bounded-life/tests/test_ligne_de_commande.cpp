// The command line: which sizes are accepted, what the world and the grid become in each form,
// and how the world is first filled.
#include "grille_de_test.h"
#include "ligne_de_commande.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>
#include <vector>

namespace {

using ::testing::internal::CaptureStderr;
using ::testing::internal::CaptureStdout;
using ::testing::internal::GetCapturedStderr;
using ::testing::internal::GetCapturedStdout;

std::optional<LigneDeCommande> lis(std::vector<const char*> arguments) {
    arguments.insert(arguments.begin(), "bounded-life");
    return lisLigneDeCommande(static_cast<int>(arguments.size()), arguments.data());
}

TEST(LisLigneDeCommande, GivesTheWorldAndTheGridTheirSides) {
    struct Cas {
        const char* nom;
        std::vector<const char*> arguments;
        std::int32_t tailleMonde, tailleGrille;
        const char* niveau;
        std::int32_t tailleAttendue;
    };
    const Cas cas[] = {
        {"no argument", {}, 20, 20, nullptr, 0},
        {"size", {"10"}, 10, 10, nullptr, 0},
        {"smallest size", {"1"}, 1, 1, nullptr, 0},
        {"largest size", {"4096"}, 4096, 4096, nullptr, 0},
        {"size and small level", {"5", "a.txt"}, 20, 20, "a.txt", 5},
        {"size and large level", {"40", "a.txt"}, 20, 40, "a.txt", 40},
        {"more than two arguments", {"10", "a.txt", "b"}, 20, 20, nullptr, 0},
        {"more than two, first not a number", {"x", "y", "z"}, 20, 20, nullptr, 0},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        const auto commande = lis(c.arguments);
        ASSERT_TRUE(commande.has_value());
        EXPECT_EQ(commande->tailleMonde, c.tailleMonde);
        EXPECT_EQ(commande->tailleGrille, c.tailleGrille);
        EXPECT_STREQ(commande->niveau, c.niveau);
        EXPECT_EQ(commande->tailleAttendue, c.tailleAttendue);
    }
}

TEST(LisLigneDeCommande, RefusesSizesThatAreNotWholeNumbersInRange) {
    const char* refusees[] = {"0", "-3", "4097", "99999999999", "abc", "12abc", "", "1.5", " 7"};
    for (const char* taille : refusees) {
        for (const auto& arguments :
             {std::vector<const char*>{taille}, std::vector<const char*>{taille, "a.txt"}}) {
            SCOPED_TRACE(::testing::Message()
                         << "'" << taille << "', " << arguments.size() << " argument(s)");
            CaptureStderr();
            const auto commande = lis(arguments);
            EXPECT_EQ(GetCapturedStderr(), std::string("bounded-life: invalid world size '") +
                                               taille +
                                               "': expected a whole number from 1 to 4096\n");
            EXPECT_FALSE(commande.has_value());
        }
    }
}

// The grid comes from the allocator cleared, but its content is set here in every form, so a
// world that no file fills is all dead.
TEST(RempliMonde, ClearsTheWorldThenLoadsTheLevel) {
    const auto chemin = std::filesystem::temp_directory_path() /
                        ("bounded-life-commande-" + std::to_string(getpid()) + ".txt");
    std::ofstream(chemin) << "3\n1 0 0\n0 1 0\n0 0 1\n";
    struct Cas {
        const char* nom;
        LigneDeCommande commande;
        std::int32_t taille;
        Lignes coin;
    };
    const Cas cas[] = {
        {"no level", {20, 20, nullptr, 0}, 20, {"....", "....", "....", "...."}},
        {"accepted level", {20, 20, chemin.c_str(), 3}, 3, {"O...", ".O..", "..O.", "...."}},
        {"refused level", {20, 20, chemin.c_str(), 4}, 20, {"....", "....", "....", "...."}},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        Grille grille;
        std::int32_t** monde = mondeDepuisLignes(grille, Lignes(20, std::string(20, 'O')));
        CaptureStdout();
        rempliMonde(monde, c.commande);
        GetCapturedStdout();
        EXPECT_EQ(taille_monde_delimitee, c.taille);
        EXPECT_EQ(lignesDuMonde(monde, 4), c.coin);
    }
    std::filesystem::remove(chemin);
}

} // namespace
