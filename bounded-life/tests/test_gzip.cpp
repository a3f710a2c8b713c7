// gzip-compressed files, made here with zlib: each format reads as its plain copy, members put
// end to end read as gunzip joins them, a truncated or damaged file is refused with its line,
// and an expansion past the bound is refused once it passes it.
#include "dossier_de_test.h"
#include "fichier.h"
#include "formate.h"
#include "gzip_de_test.h"
#include "lecture_texte.h"
#include "ligne_de_commande.h"
#include "messages.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using ::testing::internal::CaptureStderr;
using ::testing::internal::CaptureStdout;
using ::testing::internal::GetCapturedStderr;
using ::testing::internal::GetCapturedStdout;

using gzip_de_test::compresse;

class Gzip : public DossierDeTest {};

// The command line on the file alone, its messages kept apart.
struct Lecture {
    std::optional<LigneDeCommande> commande;
    std::string erreur;
};

Lecture lisSeul(const std::string& chemin) {
    const char* arguments[] = {"bounded-life", chemin.c_str()};
    CaptureStdout();
    CaptureStderr();
    Lecture lecture{lisLigneDeCommande(2, arguments), {}};
    lecture.erreur = GetCapturedStderr();
    GetCapturedStdout();
    return lecture;
}

std::vector<std::pair<int, int>> cellules(const Motif& motif) {
    std::vector<std::pair<int, int>> liste;
    for (const Cellule& c : motif.vivantes)
        liste.emplace_back(c.x, c.y);
    return liste;
}

TEST_F(Gzip, ChaqueFormatCompresseSeLitCommeSaCopieEnClair) {
    const struct {
        const char* nom;
        std::string texte;
    } cas[] = {
        {"level", "3\n0 1 0\n0 0 1\n1 1 1\n"},
        {"RLE", "#N Glider\nx = 3, y = 3, rule = B3/S23\nbo$2bo$3o!\n"},
        {"plain text", "!Name: Glider\n.O.\n..O\nOOO\n"},
        {"Life 1.05", "#Life 1.05\n#P -1 -1\n.*.\n..*\n***\n"},
        {"Life 1.06", "#Life 1.06\n0 -1\n1 0\n-1 1\n0 1\n1 1\n"},
        {"Macrocell", "[M2] (a test)\n#R B3/S23\n.*$..*$***$\n4 0 0 0 1\n"},
        {"RLE after a byte-order mark", "\xEF\xBB\xBFx = 3, y = 1\n3o!\n"},
        {"empty", ""},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        const Lecture clair = lisSeul(ecrit("clair", c.texte));
        const std::string chemin = ecrit("compresse", compresse(c.texte));
        const Lecture compresse = lisSeul(chemin);
        EXPECT_EQ(compresse.erreur, clair.erreur == "" ? "" : compresse.erreur);
        ASSERT_EQ(compresse.commande.has_value(), clair.commande.has_value()) << compresse.erreur;
        if (!clair.commande)
            continue;
        EXPECT_EQ(compresse.commande->tailleMonde, clair.commande->tailleMonde);
        EXPECT_EQ(compresse.commande->contenuNiveau, clair.commande->contenuNiveau);
        ASSERT_EQ(compresse.commande->motif.has_value(), clair.commande->motif.has_value());
        if (clair.commande->motif) {
            EXPECT_EQ(compresse.commande->motif->format, clair.commande->motif->format);
            EXPECT_EQ(compresse.commande->motif->largeur, clair.commande->motif->largeur);
            EXPECT_EQ(cellules(*compresse.commande->motif), cellules(*clair.commande->motif));
            EXPECT_FALSE(cellules(*clair.commande->motif).empty());
        }
    }
}

// `gzip -c a > f; gzip -c b >> f` makes one file that gunzip expands to a then b.
TEST_F(Gzip, DesMembresMisBoutABoutSeLisentALaSuite) {
    const std::string chemin =
        ecrit("membres.rle.gz", compresse("x = 3, y = 1\n") + compresse("") + compresse("3o!\n"));
    const LectureFichier lecture = lisFichierEntier(chemin.c_str());
    ASSERT_TRUE(lecture.contenu) << lecture.erreur;
    EXPECT_EQ(*lecture.contenu, "x = 3, y = 1\n3o!\n");
}

TEST_F(Gzip, UnFichierTronqueOuEndommageEstRefuseParUneLigne) {
    const std::string entier = compresse("x = 3, y = 3, rule = B3/S23\nbo$2bo$3o!\n");
    std::string mauvaiseSomme = entier;
    mauvaiseSomme[mauvaiseSomme.size() - 8] ^= 0x55; // the CRC-32 of the trailer
    std::string mauvaiseMethode = entier;
    mauvaiseMethode[2] = 7; // deflate is method 8, the only one defined
    const struct {
        const char* nom;
        std::string octets;
        const char* message;
    } cas[] = {
        {"the two magic bytes alone", "\x1F\x8B", msgGzipTronque},
        {"cut in its data", entier.substr(0, entier.size() / 2), msgGzipTronque},
        {"cut before the end of its trailer", entier.substr(0, entier.size() - 1), msgGzipTronque},
        {"a wrong check", mauvaiseSomme, msgGzipCorrompu},
        {"an unknown method", mauvaiseMethode, msgGzipCorrompu},
        {"bytes after its last member", entier + "!\n", msgGzipCorrompu},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        // A line break in the name stays inside the one line of the refusal.
        const std::string chemin = ecrit("abime\n.gz", c.octets);
        const LectureFichier lecture = lisFichierEntier(chemin.c_str());
        EXPECT_FALSE(lecture.contenu);
        EXPECT_EQ(lecture.erreur, formate(c.message, citeNom(chemin).c_str()));
        EXPECT_NE(citeNom(chemin), chemin);
    }
}

// A few hundred kilobytes that expand to the bound are read; one byte more, or a gigabyte, is
// refused as soon as the expansion passes the bound.
TEST_F(Gzip, UneExpansionAuDelaDeLaBorneEstRefusee) {
    const auto borne = static_cast<std::size_t>(octetsMaxFichier);
    const struct {
        const char* nom;
        std::size_t taille;
        bool lu;
    } cas[] = {
        {"an expansion at the bound", borne, true},
        {"one byte longer", borne + 1, false},
        {"a gigabyte", std::size_t{1} << 30, false},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        const std::string chemin = ecrit("bombe.gz", gzip_de_test::bombe(c.taille));
        ASSERT_LT(std::filesystem::file_size(chemin), std::uintmax_t{2} << 20);
        const LectureFichier lecture = lisFichierEntier(chemin.c_str());
        if (c.lu) {
            ASSERT_TRUE(lecture.contenu) << lecture.erreur;
            EXPECT_EQ(lecture.contenu->size(), borne);
        } else {
            EXPECT_FALSE(lecture.contenu);
            EXPECT_EQ(lecture.erreur, formate(msgGzipTropGrand, chemin.c_str(),
                                              static_cast<long long>(octetsMaxFichier)));
        }
    }
}

} // namespace
