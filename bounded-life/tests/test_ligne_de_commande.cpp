// The command line: which sizes are accepted, what the world and the grid become in each form,
// which files alone bring a world and which are refused, and how the world is first filled
// from a level or a pattern.
#include "dossier_de_test.h"
#include "fichier.h"
#include "formate.h"
#include "grille_de_test.h"
#include "lecture_texte.h"
#include "ligne_de_commande.h"
#include "messages.h"
#include "taille_fenetre.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <sys/wait.h>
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

TEST(LisLigneDeCommande, DonneAuMondeEtALaGrilleLeursCotes) {
    const std::string niveau20 = cheminExemple("glider.txt"),
                      niveau60 = cheminExemple("r-pentomino.txt");
    const std::string planeur = cheminExemple("glider.rle"),
                      canon = cheminExemple("gosper-gun.rle");
    const std::string canonTexte = cheminExemple("gosper-gun.cells");
    const std::string niveau5 = cheminExemple("blinker.txt"),
                      niveau40 = cheminExemple("gosper-gun.txt");
    // The pattern read, as width, height and live cells; all 0 for none.
    struct MotifLu {
        std::int32_t largeur, hauteur;
        std::size_t vivantes;
    };
    struct Cas {
        const char* nom;
        std::vector<const char*> arguments;
        std::int32_t tailleMonde, tailleGrille;
        const char* niveau;
        std::int32_t tailleAttendue;
        MotifLu motif;
    };
    const Cas cas[] = {
        {"no argument", {}, 20, 20, nullptr, 0, {}},
        {"size", {"10"}, 10, 10, nullptr, 0, {}},
        {"smallest size", {"1"}, 1, 1, nullptr, 0, {}},
        {"largest size", {"4096"}, 4096, 4096, nullptr, 0, {}},
        {"size and small level", {"5", niveau5.c_str()}, 20, 20, niveau5.c_str(), 5, {}},
        {"size and large level", {"40", niveau40.c_str()}, 20, 40, niveau40.c_str(), 40, {}},
        {"size and a missing file", {"40", "absent.txt"}, 20, 20, nullptr, 0, {}},
        {"size and a level that exists",
         {"20", niveau20.c_str()},
         20,
         20,
         niveau20.c_str(),
         20,
         {}},
        {"size and pattern", {"60", canon.c_str()}, 60, 60, nullptr, 0, {36, 9, 36}},
        {"size and a pattern larger than it",
         {"10", canon.c_str()},
         10,
         10,
         nullptr,
         0,
         {36, 9, 36}},
        {"level alone", {niveau20.c_str()}, 20, 20, niveau20.c_str(), 20, {}},
        {"larger level alone", {niveau60.c_str()}, 60, 60, niveau60.c_str(), 60, {}},
        {"small RLE pattern alone", {planeur.c_str()}, 20, 20, nullptr, 0, {3, 3, 5}},
        {"wide plain-text pattern alone", {canonTexte.c_str()}, 40, 40, nullptr, 0, {36, 9, 36}},
        {"more than two arguments", {"10", "a.txt", "b"}, 20, 20, nullptr, 0, {}},
        {"more than two, first not a number", {"x", "y", "z"}, 20, 20, nullptr, 0, {}},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        CaptureStderr();
        const auto commande = lis(c.arguments);
        GetCapturedStderr();
        ASSERT_TRUE(commande.has_value());
        EXPECT_EQ(commande->tailleMonde, c.tailleMonde);
        EXPECT_EQ(commande->tailleGrille, c.tailleGrille);
        EXPECT_STREQ(commande->niveau, c.niveau);
        // A level is read before the window opens, and loaded from that copy.
        EXPECT_EQ(commande->contenuNiveau,
                  c.niveau != nullptr ? scratch::readFile(c.niveau) : std::string());
        EXPECT_EQ(commande->tailleAttendue, c.tailleAttendue);
        ASSERT_EQ(commande->motif.has_value(), c.motif.largeur != 0);
        if (commande->motif) {
            EXPECT_EQ(commande->motif->largeur, c.motif.largeur);
            EXPECT_EQ(commande->motif->hauteur, c.motif.hauteur);
            EXPECT_EQ(commande->motif->vivantes.size(), c.motif.vivantes);
        }
    }
}

TEST(LisLigneDeCommande, RefuseLesTaillesQuiNeSontPasDesEntiersAdmis) {
    // Written as numbers, these are sizes in both forms; the others name a file when alone.
    const char* nombres[] = {"0", "-3", "4097", "99999999999", "+00000000007"};
    const char* autres[] = {"abc", "12abc", "", "1.5", " 7", "--help", "--HELP"};
    std::vector<std::vector<const char*>> refus;
    for (const char* taille : nombres) {
        refus.push_back({taille});
        refus.push_back({taille, "a.txt"});
    }
    for (const char* taille : autres)
        refus.push_back({taille, "a.txt"});
    for (const auto& arguments : refus) {
        SCOPED_TRACE(::testing::Message()
                     << "'" << arguments.front() << "', " << arguments.size() << " argument(s)");
        CaptureStderr();
        const auto commande = lis(arguments);
        EXPECT_EQ(GetCapturedStderr(), std::string("bounded-life: taille de monde '") +
                                           arguments.front() +
                                           "' invalide : il faut un entier de 1 à 4096\n");
        EXPECT_FALSE(commande.has_value());
    }
}

// More than two arguments: none is used, and one warning names them all.
TEST(LisLigneDeCommande, NommeLesArgumentsIgnoresDansUnSeulAvertissement) {
    CaptureStdout();
    CaptureStderr();
    const auto commande = lis({"10", "a.txt", "b c"});
    EXPECT_EQ(GetCapturedStderr(),
              "bounded-life: plus de deux arguments, aucun n'est lu : '10' 'a.txt' 'b c'\n");
    EXPECT_EQ(GetCapturedStdout(), "");
    ASSERT_TRUE(commande.has_value());
    EXPECT_EQ(commande->tailleMonde, 20);
    EXPECT_EQ(commande->niveau, nullptr);
    EXPECT_FALSE(commande->motif.has_value());
}

// Names are quoted as the file's contents are: UTF-8 as it is, \xNN for control bytes (C1
// ones too) and for every byte that is no part of a UTF-8 character.
TEST(CiteNom, EchappeLesOctetsDeControleEtCeuxQuiNeSontPasDeLUtf8) {
    const struct {
        const char* nom;
        std::string texte;
        std::string cite;
    } cas[] = {
        {"plain", "niveau.txt", "niveau.txt"},
        {"accents and a CJK character", "été 世.txt", "été 世.txt"},
        {"a four-byte character", "\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"},
        {"a line feed", "a\nb", "a\\x0Ab"},
        {"a carriage return and a tab", "a\rb\tc", "a\\x0Db\\x09c"},
        {"an escape sequence", "\x1B[2J", "\\x1B[2J"},
        {"DEL", "a\x7F", "a\\x7F"},
        {"a C1 control (CSI)",
         "a\xC2\x9B"
         "2J",
         "a\\xC2\\x9B2J"},
        {"the first character past C1", "\xC2\xA0", "\xC2\xA0"},
        {"Latin-1", "caf\xE9.txt", "caf\\xE9.txt"},
        {"a stray continuation byte",
         "a\x80"
         "b",
         "a\\x80b"},
        {"an overlong slash", "\xC0\xAF", "\\xC0\\xAF"},
        {"an overlong three-byte form", "\xE0\x80\xAF", "\\xE0\\x80\\xAF"},
        {"a surrogate", "\xED\xA0\x80", "\\xED\\xA0\\x80"},
        {"beyond U+10FFFF", "\xF4\x90\x80\x80", "\\xF4\\x90\\x80\\x80"},
        {"a character cut short at the end", "a\xE2\x82", "a\\xE2\\x82"},
        {"a character cut short before ASCII", "\xE2\x82z", "\\xE2\\x82z"},
        {"a NUL", std::string("a\0b", 3), "a\\x00b"},
        {"empty", "", ""},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        EXPECT_EQ(citeNom(c.texte), c.cite);
    }
}

class Fichiers : public DossierDeTest {};

// A file alone must bring a world: when it cannot, the program says why and opens nothing.
TEST_F(Fichiers, RefuseUnFichierSeulQuiNeDonneAucunMonde) {
    struct Cas {
        const char* nom;
        const char* contenu;
        std::string erreur; // after the path has been formatted in
    };
    const Cas cas[] = {
        {"empty.txt", "", formate(msgNiveauSansTaille, (dossier / "empty.txt").c_str())},
        {"blank.txt", " \n\t\n", formate(msgNiveauSansTaille, (dossier / "blank.txt").c_str())},
        {"zero.txt", "0\n",
         formate(msgNiveauTailleInvalide, (dossier / "zero.txt").c_str(), "0", 1, 4096)},
        {"negative.txt", "-3 1 1",
         formate(msgNiveauTailleInvalide, (dossier / "negative.txt").c_str(), "-3", 1, 4096)},
        {"large.txt", "4097\n0 0",
         formate(msgNiveauTailleInvalide, (dossier / "large.txt").c_str(), "4097", 1, 4096)},
        {"huge.txt", "99999999999",
         formate(msgNiveauTailleInvalide, (dossier / "huge.txt").c_str(), "99999999999", 1, 4096)},
        {"endless.txt", "123456789012345678901234567890",
         formate(msgNiveauTailleInvalide, (dossier / "endless.txt").c_str(), "12345678901...", 1,
                 4096)},
        {"long-row.rle", "#C\nx = 2, y = 1\n3o!\n",
         formate(msgMotifRefuse, (dossier / "long-row.rle").c_str(),
                 formate(msgRLERangeeTropLongue, 3, 1, 2).c_str())},
        {"no-end.rle", "x = 2, y = 1\n2o\n",
         formate(msgMotifRefuse, (dossier / "no-end.rle").c_str(),
                 formate(msgRLESansFin, 2).c_str())},
        {"wide.rle", "x = 4093, y = 1\n4093o!\n",
         formate(msgMotifMondeTropGrand, 4093, 1, 4097, 4097, 4096)},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        const std::string chemin = ecrit(c.nom, c.contenu);
        CaptureStdout();
        CaptureStderr();
        const auto commande = lis({chemin.c_str()});
        EXPECT_EQ(GetCapturedStderr(), c.erreur);
        EXPECT_EQ(GetCapturedStdout(), "");
        EXPECT_FALSE(commande.has_value());
    }
}

// No name can forge a line: in every message that names a file or an argument, a line feed, an
// escape sequence and bytes that are not UTF-8 are quoted, and the message stays one line.
TEST_F(Fichiers, UnNomNeFaitJamaisQuUneLigneDuMessage) {
    const std::string nom = "a\nbounded-life: faux\x1B[2J\xFF";
    const std::string cite = "a\\x0Abounded-life: faux\\x1B[2J\\xFF";
    const std::string chemin = (dossier / nom).string();
    const std::string citeChemin = (dossier / cite).string();
    const struct {
        const char* cas;
        const char* contenu; // nullptr: no such file
        std::vector<const char*> arguments;
        std::string erreur;
    } cas[] = {
        {"a file that cannot be opened",
         nullptr,
         {chemin.c_str()},
         formate(msgOuvertureFichier, citeChemin.c_str(), "fichier ou dossier introuvable")},
        {"a level without a size",
         " \n",
         {chemin.c_str()},
         formate(msgNiveauSansTaille, citeChemin.c_str())},
        {"a level with a bad size",
         "0\n",
         {chemin.c_str()},
         formate(msgNiveauTailleInvalide, citeChemin.c_str(), "0", 1, 4096)},
        {"a level with a bad value",
         "2 0 x 0 0\n",
         {"2", chemin.c_str()},
         formate(msgJetonInvalide, citeChemin.c_str(), 1LL, 5LL, "x")},
        {"a refused pattern",
         "x = 2, y = 1\n2o\n",
         {chemin.c_str()},
         formate(msgMotifRefuse, citeChemin.c_str(), formate(msgRLESansFin, 2).c_str())},
        {"a size that is no number",
         nullptr,
         {nom.c_str(), "b.txt"},
         formate(msgTailleInvalide, cite.c_str(), 1, 4096)},
        {"ignored arguments",
         nullptr,
         {"1", "2", nom.c_str()},
         formate(msgArgumentsIgnores, (" '1' '2' '" + cite + "'").c_str())},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.cas);
        std::filesystem::remove(chemin);
        if (c.contenu != nullptr)
            ecrit(nom.c_str(), c.contenu);
        CaptureStdout();
        CaptureStderr();
        // A level's values are read once the world is made.
        const auto commande = lis(c.arguments);
        Grille grille;
        if (commande)
            rempliMonde(alloueMonde(grille, commande->tailleGrille), *commande);
        const std::string erreur = GetCapturedStderr();
        GetCapturedStdout();
        EXPECT_EQ(erreur, c.erreur);
        EXPECT_EQ(std::count(erreur.begin(), erreur.end(), '\n'), 1) << erreur;
        EXPECT_EQ(erreur.find('\x1B'), std::string::npos);
    }
}

// Whatever the form of the command line, a file that cannot be read gets the same message; alone
// it brings no world, beside a size it leaves the initial world empty.
TEST_F(Fichiers, UnFichierIlisibleDonneLeMemeMessageSousLesDeuxFormes) {
    const std::string absent = (dossier / "absent.rle").string();
    const std::string grand = ecrit("grand.txt", "20\n");
    std::filesystem::resize_file(grand, static_cast<std::uintmax_t>(octetsMaxFichier) + 1);
    struct Cas {
        const char* nom;
        std::string chemin, erreur;
    };
    const Cas cas[] = {
        {"a name that is neither a number nor a file", "foo.rle",
         formate(msgOuvertureFichier, "foo.rle", "fichier ou dossier introuvable")},
        {"a missing file", absent,
         formate(msgOuvertureFichier, absent.c_str(), "fichier ou dossier introuvable")},
        {"a folder", dossier.string(),
         formate(msgLectureFichier, dossier.c_str(), "c'est un dossier")},
        {"a file larger than any world needs", grand,
         formate(msgFichierTropGrand, grand.c_str(), static_cast<long long>(octetsMaxFichier))},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        CaptureStderr();
        EXPECT_FALSE(lis({c.chemin.c_str()}).has_value());
        EXPECT_EQ(GetCapturedStderr(), c.erreur);
        // What the front end shows is this command line's refusal alone, not the earlier ones.
        EXPECT_EQ(refusSignales(), c.erreur);
        CaptureStderr();
        const auto commande = lis({"30", c.chemin.c_str()});
        EXPECT_EQ(GetCapturedStderr(), c.erreur);
        EXPECT_EQ(refusSignales(), c.erreur);
        ASSERT_TRUE(commande.has_value());
        EXPECT_EQ(commande->tailleMonde, 20);
        EXPECT_EQ(commande->niveau, nullptr);
        EXPECT_FALSE(commande->motif.has_value());
    }
}

// A single name is a file even when it was meant as an option or a side; when it cannot be
// opened and reads like one, a second line points to the help.
TEST_F(Fichiers, UnNomSeulQuiRessembleAUneOptionRenvoieALAide) {
    const struct {
        const char* nom;
        bool aide;
    } cas[] = {
        {"-h", true},       {"--hlep", true}, {"-", true},     {"20.5", true},
        {"1e3", true},      {".5", true},     {"7.", true},    {"foo.rle", false},
        {"1.5.rle", false}, {"inf", false},   {"0x10", false}, {"e3", false},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        CaptureStderr();
        EXPECT_FALSE(lis({c.nom}).has_value());
        const std::string attendu =
            formate(msgOuvertureFichier, c.nom, "fichier ou dossier introuvable") +
            (c.aide ? msgVoirAide : "");
        EXPECT_EQ(GetCapturedStderr(), attendu);
        EXPECT_EQ(refusSignales(), attendu);
    }
}

// The largest file any world needs, as the documentation gives it, written out rather than taken
// from the program's constant, so that a change to either shows.
constexpr std::int64_t borneDocumentee = 201'400'320;

// Writes a level of side 1 and then zeros into the pipe `tube`, `total` bytes in all, or without
// end for a `total` of -1 until the reader goes away; in a child, which a minute's alarm ends in
// any case.
pid_t ecrivain(const int (&tube)[2], std::int64_t total) {
    const pid_t enfant = fork();
    if (enfant != 0)
        return enfant;
    alarm(60);
    close(tube[0]);
    const int fd = tube[1];
    std::string morceau(64 * 1024, '\0');
    morceau.replace(0, 4, "1 1\n");
    std::int64_t ecrits = 0;
    while (total < 0 || ecrits < total) {
        const auto taille = total < 0 ? morceau.size()
                                      : static_cast<std::size_t>(std::min<std::int64_t>(
                                            total - ecrits, std::ssize(morceau)));
        const ssize_t n = write(fd, morceau.data(), taille);
        if (n <= 0)
            _exit(0);
        ecrits += n;
        morceau.replace(0, 4, 4, '\0');
    }
    _exit(0);
}

// A file or a pipe exactly at the bound is read whole; one byte more is refused, and a pipe is
// told from one that goes on without being read to its end.
TEST_F(Fichiers, UnFichierALaBorneSeLitEtUnOctetDePlusEstRefuse) {
    ASSERT_EQ(octetsMaxFichier, borneDocumentee);
    const struct {
        const char* nom;
        bool tube;
        std::int64_t taille; // -1: a pipe without end
        bool lu;
    } cas[] = {
        {"a file at the bound", false, borneDocumentee, true},
        {"a file one byte longer", false, borneDocumentee + 1, false},
        {"a pipe that stops at the bound", true, borneDocumentee, true},
        {"a pipe one byte longer", true, borneDocumentee + 1, false},
        {"a pipe without end", true, -1, false},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        std::string chemin;
        int tube[2] = {-1, -1};
        pid_t enfant = -1;
        if (c.tube) {
            ASSERT_EQ(pipe(tube), 0);
            enfant = ecrivain(tube, c.taille);
            ASSERT_GE(enfant, 0);
            close(tube[1]);
            chemin = "/proc/self/fd/" + std::to_string(tube[0]);
        } else {
            chemin = ecrit("borne.txt", "1 1\n");
            std::filesystem::resize_file(chemin, static_cast<std::uintmax_t>(c.taille));
        }
        CaptureStderr();
        CaptureStdout();
        const auto commande = lis({chemin.c_str()});
        GetCapturedStdout();
        const std::string erreur = GetCapturedStderr();
        if (c.tube) {
            close(tube[0]);
            int etat = 0;
            EXPECT_EQ(waitpid(enfant, &etat, 0), enfant);
        }
        if (c.lu) {
            EXPECT_EQ(erreur, "");
            ASSERT_TRUE(commande.has_value());
            EXPECT_EQ(commande->tailleMonde, 1);
            EXPECT_EQ(std::ssize(commande->contenuNiveau), borneDocumentee);
        } else {
            EXPECT_FALSE(commande.has_value());
            EXPECT_EQ(erreur, formate(msgFichierTropGrand, chemin.c_str(),
                                      static_cast<long long>(borneDocumentee)));
        }
    }
}

// An editor may start a file with a UTF-8 byte-order mark; the file then reads as without it.
TEST_F(Fichiers, UneMarqueDOrdreDesOctetsEnTeteEstSautee) {
    const std::string bom = "\xEF\xBB\xBF";
    const std::string niveau = "3\n0 1 0\n0 1 0\n0 1 0\n", rle = "x = 3, y = 1\n3o!\n";
    const std::string niveauBom = ecrit("niveau.txt", bom + niveau);
    const std::string rleBom = ecrit("ligne.rle", bom + rle);
    const std::string texteBom = ecrit("ligne.cells", bom + "OOO\n");
    CaptureStderr();
    const auto seul = lis({niveauBom.c_str()});
    const auto aCote = lis({"3", niveauBom.c_str()});
    const auto motifRle = lis({rleBom.c_str()});
    const auto motifTexte = lis({"20", texteBom.c_str()});
    EXPECT_EQ(GetCapturedStderr(), "");
    ASSERT_TRUE(seul && aCote && motifRle && motifTexte);
    EXPECT_EQ(seul->tailleMonde, 3);
    EXPECT_EQ(seul->contenuNiveau, niveau);
    EXPECT_EQ(aCote->contenuNiveau, niveau);
    for (const auto* commande : {&*motifRle, &*motifTexte}) {
        ASSERT_TRUE(commande->motif.has_value());
        EXPECT_EQ(commande->motif->largeur, 3);
        EXPECT_EQ(commande->motif->hauteur, 1);
        EXPECT_EQ(commande->motif->vivantes.size(), 3u);
    }
}

// Were files looked for first, `bounded-life 30` would open a file that happens to be named 30.
TEST_F(Fichiers, UnArgumentEcritCommeUnNombreEstUneTailleMemeSiUnFichierPorteCeNom) {
    const auto ici = std::filesystem::current_path();
    std::filesystem::current_path(dossier);
    ecrit("30", "x = 1, y = 1\no!\n");
    ecrit("5000", "x = 1, y = 1\no!\n");
    const auto trente = lis({"30"});
    CaptureStderr();
    const auto cinqMille = lis({"5000"});
    const std::string erreur = GetCapturedStderr();
    std::filesystem::current_path(ici);
    ASSERT_TRUE(trente.has_value());
    EXPECT_EQ(trente->tailleMonde, 30);
    EXPECT_FALSE(trente->motif.has_value());
    EXPECT_FALSE(cinqMille.has_value());
    EXPECT_EQ(erreur, formate(msgTailleInvalide, "5000", 1, 4096));
}

// Beside a size, a malformed pattern loads nothing, as a refused level does: the world of that
// size opens empty.
TEST_F(Fichiers, GardeLaTailleQuandLeMotifQuiLaSuitEstMalForme) {
    const std::string chemin = ecrit("zero.rle", "x = 2, y = 1\n0o!\n");
    CaptureStderr();
    const auto commande = lis({"30", chemin.c_str()});
    EXPECT_EQ(GetCapturedStderr(),
              formate(msgMotifRefuse, chemin.c_str(), formate(msgRLECompteNul, 2, "0").c_str()));
    ASSERT_TRUE(commande.has_value());
    EXPECT_EQ(commande->tailleMonde, 30);
    EXPECT_EQ(commande->niveau, nullptr);
    EXPECT_FALSE(commande->motif.has_value());
}

// The example files, loaded as the program loads them, against each pattern's well-known
// measures: its bounding box and its live cells, as Life's pattern collections give them. The
// world is measured here, from the cells that rempliMonde set, not from what the reader says.
// One row per file; a new format's examples get rows of their own.
TEST(ExemplesConnus, SeChargentAvecLeurTailleEtLeursCellulesConnues) {
    struct Connu {
        const char* fichier;
        std::int32_t largeur, hauteur, vivantes;
    };
    const Connu connus[] = {
        {"glider.rle", 3, 3, 5},
        {"glider.cells", 3, 3, 5},
        {"lwss.rle", 5, 4, 9},
        {"lwss.cells", 5, 4, 9},
        {"pulsar.rle", 13, 13, 48},
        {"pulsar.cells", 13, 13, 48},
        {"pentadecathlon.rle", 10, 3, 12},
        {"pentadecathlon.cells", 10, 3, 12},
        {"r-pentomino.rle", 3, 3, 5},
        {"r-pentomino.cells", 3, 3, 5},
        {"acorn.rle", 7, 3, 7},
        {"acorn.cells", 7, 3, 7},
        {"gosper-gun.rle", 36, 9, 36},
        {"gosper-gun.cells", 36, 9, 36},
        // Level files: the side they declare, and the pattern drawn in them.
        {"glider.txt", 20, 20, 5},
        {"blinker.txt", 5, 5, 3},
        {"r-pentomino.txt", 60, 60, 5},
        {"gosper-gun.txt", 40, 40, 36},
    };
    for (const auto& connu : connus) {
        SCOPED_TRACE(connu.fichier);
        const std::string chemin = cheminExemple("") + connu.fichier;
        CaptureStdout();
        CaptureStderr();
        const auto commande = lis({chemin.c_str()});
        ASSERT_TRUE(commande.has_value());
        taille_monde_delimitee = commande->tailleMonde;
        Grille grille;
        std::int32_t** monde = alloueMonde(grille, commande->tailleGrille);
        rempliMonde(monde, *commande);
        const std::string sortie = GetCapturedStdout();
        EXPECT_EQ(GetCapturedStderr(), "");
        const std::int32_t n = taille_monde_delimitee;
        std::int32_t vivantes = 0, gauche = n, droite = -1, haut = n, bas = -1;
        for (std::int32_t x = 0; x < n; ++x)
            for (std::int32_t y = 0; y < n; ++y)
                if (monde[x][y] == 1) {
                    ++vivantes;
                    gauche = std::min(gauche, x);
                    droite = std::max(droite, x);
                    haut = std::min(haut, y);
                    bas = std::max(bas, y);
                }
        EXPECT_EQ(vivantes, connu.vivantes);
        if (commande->motif) {
            EXPECT_EQ(droite - gauche + 1, connu.largeur);
            EXPECT_EQ(bas - haut + 1, connu.hauteur);
            // The loaded line states the same three figures.
            const std::string mesures = " : " + std::to_string(connu.largeur) + " × " +
                                        std::to_string(connu.hauteur) + ", " +
                                        std::to_string(connu.vivantes) + " cellules vivantes\n";
            EXPECT_NE(sortie.find(mesures), std::string::npos) << sortie;
        } else {
            EXPECT_EQ(n, connu.largeur);
            EXPECT_EQ(n, connu.hauteur);
        }
    }
}

// The grid comes from the allocator cleared, but its content is set here in every form, so a
// world that no file fills is all dead.
class RempliMonde : public DossierDeTest {};

TEST_F(RempliMonde, EffaceLeMondePuisChargeLeNiveauOuCentreLeMotif) {
    const std::string chemin = ecrit("niveau.txt", "3\n1 0 0\n0 1 0\n0 0 1\n");
    const Motif planeur = *lisMotif("x = 3, y = 3\nbo$2bo$3o!", 20).motif;
    const Lignes vide(20, std::string(20, '.'));
    // The command line's world side, its level file and side, or its pattern.
    struct Cas {
        const char* nom;
        std::int32_t taille;
        const char* niveau;
        std::int32_t tailleAttendue;
        const Motif* motif;
        Lignes monde;
        std::string sortie, erreur;
    };
    const Cas cas[] = {
        {"no level", 20, nullptr, 0, nullptr, vide, "", ""},
        {"accepted level",
         20,
         chemin.c_str(),
         3,
         nullptr,
         {"O..", ".O.", "..O"},
         "3 (0, 0)\n1 (0, 1)\n0 (0, 2)\n0 (1, 0)\n0 (1, 1)\n1 (1, 2)\n0 (2, 0)\n0 (2, 1)\n"
         "0 (2, 2)\n",
         ""},
        {"refused level", 20, chemin.c_str(), 4, nullptr, vide, "PROBLEME DE DIMENSION\n", ""},
        {"pattern",
         7,
         nullptr,
         0,
         &planeur,
         {".......", ".......", "...O...", "....O..", "..OOO..", ".......", "......."},
         messageMotifCharge(planeur),
         ""},
        {"pattern larger than the world",
         2,
         nullptr,
         0,
         &planeur,
         {"..", ".."},
         "",
         formate(msgMotifTropGrand, 3, 3, 2, 2)},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        LigneDeCommande commande;
        commande.tailleMonde = c.taille;
        commande.niveau = c.niveau;
        if (c.niveau != nullptr)
            commande.contenuNiveau = scratch::readFile(c.niveau);
        commande.tailleAttendue = c.tailleAttendue;
        if (c.motif != nullptr)
            commande.motif = *c.motif;
        Grille grille;
        std::int32_t** monde = mondeDepuisLignes(grille, Lignes(20, std::string(20, 'O')));
        taille_monde_delimitee = c.taille;
        CaptureStdout();
        CaptureStderr();
        rempliMonde(monde, commande);
        EXPECT_EQ(GetCapturedStderr(), c.erreur);
        EXPECT_EQ(GetCapturedStdout(), c.sortie);
        EXPECT_EQ(lignesDuMonde(monde), c.monde);
    }
}

// The loaded line of a pattern whose world the window cannot show says which window would; a
// level's trace stays as it is, whatever its world's side.
TEST_F(RempliMonde, UnMondeQueLaFenetreNeMontrePasLeDitSurLaLigneDeChargement) {
    const std::string niveau = ecrit("grand.txt", "300\n");
    const Motif planeur = *lisMotif("x = 3, y = 3\nbo$2bo$3o!", 20).motif;
    const struct {
        const char* nom;
        std::int32_t taille;
        const char* niveau;
        std::string sortie;
    } cas[] = {
        {"pattern", 201, nullptr,
         "Motif RLE chargé : 3 × 3, 5 cellules vivantes ; agrandissez la fenêtre à au moins 603 × "
         "603 pixels pour voir les cellules\n"},
        {"level", 300, niveau.c_str(), "300 (0, 0)\n"},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        LigneDeCommande commande;
        commande.tailleMonde = c.taille;
        commande.niveau = c.niveau;
        if (c.niveau != nullptr) {
            commande.contenuNiveau = scratch::readFile(c.niveau);
            commande.tailleAttendue = c.taille;
        } else {
            commande.motif = planeur;
        }
        Grille grille;
        std::int32_t** monde = alloueMonde(grille, c.taille);
        taille_monde_delimitee = c.taille;
        width = 600;
        height = 700;
        CaptureStdout();
        rempliMonde(monde, commande);
        EXPECT_EQ(GetCapturedStdout(), c.sortie);
    }
}

} // namespace
