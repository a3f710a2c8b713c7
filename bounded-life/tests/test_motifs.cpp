// Tests of the pattern reader: what each format accepts and how it draws, the one-line refusal
// of each kind of malformed file, the judgement of a file's kind by its content, the example
// patterns shipped with the program, and the centring of a pattern in the world.
#include "dossier_de_test.h"
#include "fichier.h"
#include "grille_de_test.h"
#include "messages.h"
#include "motifs.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr std::int32_t tailleMax = 8;

// The same formatting as the program's, so that an expected message is built from its constant.
template <typename... Valeurs> std::string attendu(const char* modele, Valeurs... valeurs) {
    const int longueur = std::snprintf(nullptr, 0, modele, valeurs...);
    std::string texte(static_cast<std::size_t>(longueur), '\0');
    std::snprintf(texte.data(), texte.size() + 1, modele, valeurs...);
    return texte;
}

// The pattern drawn as rows of `.` and `O`, the size of its bounding box.
std::vector<std::string> dessin(const Motif& motif) {
    std::vector<std::string> rangees(static_cast<std::size_t>(motif.hauteur),
                                     std::string(static_cast<std::size_t>(motif.largeur), '.'));
    for (const Cellule& c : motif.vivantes) {
        rangees.at(static_cast<std::size_t>(c.y)).at(static_cast<std::size_t>(c.x)) = 'O';
    }
    return rangees;
}

struct CasValide {
    const char* nom;
    const char* texte;
    FormatMotif format;
    std::vector<std::string> dessin;
};

const std::vector<std::string> planeur = {".O.", "..O", "OOO"};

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
};

TEST(LectureMotifs, LitChaqueFormeValide) {
    for (const CasValide& cas : casValides) {
        SCOPED_TRACE(cas.nom);
        const LectureMotif lecture = lisMotif(cas.texte, tailleMax);
        ASSERT_TRUE(lecture.motif) << lecture.erreur;
        EXPECT_EQ(lecture.erreur, "");
        EXPECT_EQ(lecture.motif->format, cas.format);
        EXPECT_EQ(dessin(*lecture.motif), cas.dessin);
    }
}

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

struct CasRefuse {
    const char* nom;
    LectureMotif (*lis)(std::string_view, std::int32_t);
    const char* texte;
    std::string erreur;
};

const CasRefuse casRefuses[] = {
    {"RLE vide", lisMotifRLE, "", attendu(msgRLESansEnTete, 1)},
    {"RLE sans en-tête", lisMotifRLE, "#C no header\nbo$2bo$3o!", attendu(msgRLESansEnTete, 2)},
    {"RLE commentaires seuls", lisMotif, "#N Nothing\n#C here\n", attendu(msgRLESansEnTete, 3)},
    {"RLE en-tête sans y", lisMotif, "x = 3\n3o!", attendu(msgRLESansEnTete, 1)},
    {"RLE en-tête sans nombre", lisMotif, "x = , y = 3\n3o!", attendu(msgRLESansEnTete, 1)},
    {"RLE en-tête avec reste", lisMotif, "x = 3, y = 1, z = 2\n3o!", attendu(msgRLESansEnTete, 1)},
    {"RLE règle vide", lisMotif, "x = 3, y = 1, rule =\n3o!", attendu(msgRLESansEnTete, 1)},
    {"RLE largeur nulle", lisMotif, "x = 0, y = 1\n!",
     attendu(msgRLETailleHorsLimites, 1, "0", "1", tailleMax)},
    {"RLE hauteur au-delà de la limite", lisMotif, "#C\nx = 8, y = 9\n!",
     attendu(msgRLETailleHorsLimites, 2, "8", "9", tailleMax)},
    {"RLE taille qui déborde", lisMotif, "x = 123456789012345678901234567890, y = 1\no!",
     attendu(msgRLETailleHorsLimites, 1, "12345678901234567890…", "1", tailleMax)},
    {"RLE autre règle", lisMotif, "x = 3, y = 1, rule = B36/S23\n3o!",
     attendu(msgRLERegle, 1, "B36/S23")},
    {"RLE règle sans nom connu", lisMotif, "x = 3, y = 1, rule = HighLife\n3o!",
     attendu(msgRLERegle, 1, "HighLife")},
    {"RLE compte nul", lisMotif, "x = 3, y = 1\n0o!", attendu(msgRLECompteNul, 2, "0")},
    {"RLE compte suivi d'un blanc", lisMotif, "x = 3, y = 1\n3 o!",
     attendu(msgRLECompteSeul, 2, "3")},
    {"RLE compte en fin de ligne", lisMotif, "x = 3, y = 1\n3\no!",
     attendu(msgRLECompteSeul, 2, "3")},
    {"RLE rangée plus large que l'en-tête", lisMotif, "x = 2, y = 2\n2o$\nb2o!",
     attendu(msgRLERangeeTropLongue, 3, 2, 2)},
    {"RLE rangée morte trop large", lisMotif, "x = 2, y = 1\n3b!",
     attendu(msgRLERangeeTropLongue, 2, 1, 2)},
    {"RLE compte géant", lisMotif, "x = 2, y = 1\n99999999999999999999999o!",
     attendu(msgRLERangeeTropLongue, 2, 1, 2)},
    {"RLE trop de rangées", lisMotif, "x = 1, y = 1\no$o!", attendu(msgRLETropDeRangees, 2, 1)},
    {"RLE $ géant", lisMotif, "x = 1, y = 2\no99999999999999999999$!",
     attendu(msgRLETropDeRangees, 2, 2)},
    {"RLE caractère inconnu", lisMotif, "x = 3, y = 1\no.o!",
     attendu(msgCaractereInattendu, 2, ".")},
    {"RLE octet de contrôle", lisMotif, "x = 3, y = 1\no\x01o!",
     attendu(msgCaractereInattendu, 2, "\\x01")},
    {"RLE sans fin", lisMotif, "x = 3, y = 2\n3o$\n3o\n", attendu(msgRLESansFin, 3)},
    {"texte brut vide", lisMotifTexteBrut, "", attendu(msgTexteVide, 1)},
    {"texte brut commentaires seuls", lisMotif, "!Name: nothing\n\n", attendu(msgTexteVide, 3)},
    {"texte brut caractère inconnu", lisMotif, "!c\n.O.\n.o.\n",
     attendu(msgCaractereInattendu, 3, "o")},
    {"texte brut caractère accentué", lisMotif, ".O\nOé", attendu(msgCaractereInattendu, 2, "é")},
    {"texte brut blanc au milieu", lisMotif, "O O", attendu(msgCaractereInattendu, 1, " ")},
    {"texte brut rangée trop longue", lisMotif, "O\nOOOOOOOOO",
     attendu(msgTexteRangeeTropLongue, 2, tailleMax)},
    {"texte brut trop de rangées", lisMotif, "O\n\n\n\n\n\n\n\nO",
     attendu(msgTexteTropDeRangees, 9, tailleMax)},
};

TEST(LectureMotifs, RefuseChaqueFauteParUneLigneQuiLaSitue) {
    for (const CasRefuse& cas : casRefuses) {
        SCOPED_TRACE(cas.nom);
        const LectureMotif lecture = cas.lis(cas.texte, tailleMax);
        EXPECT_FALSE(lecture.motif);
        EXPECT_EQ(lecture.erreur, cas.erreur);
    }
}

TEST(LectureMotifs, AccepteUnMotifDeLaTailleLimite) {
    const LectureMotif lecture = lisMotif("x = 8, y = 8\n8o7$8o!", tailleMax);
    ASSERT_TRUE(lecture.motif) << lecture.erreur;
    EXPECT_EQ(lecture.motif->vivantes.size(), 16u);
}

TEST(GenreDeFichier, SeDecideSurLeContenu) {
    const struct {
        const char* contenu;
        GenreFichier genre;
    } cas[] = {
        {"3\n0 1 0\n0 1 0\n0 1 0\n", GenreFichier::Niveau},
        {"  \n\t-1 4", GenreFichier::Niveau},
        {"+4", GenreFichier::Niveau},
        {"", GenreFichier::Niveau},
        {" \n \n", GenreFichier::Niveau},
        {"x = 3, y = 3\nbo$2bo$3o!", GenreFichier::MotifRLE},
        {"#N Glider\n\n   x=3,y=3\n", GenreFichier::MotifRLE},
        {"#C comments and nothing else\n", GenreFichier::MotifRLE},
        {"!Name: Glider\n.O.\n", GenreFichier::MotifTexteBrut},
        {".O.\n..O\nOOO\n", GenreFichier::MotifTexteBrut},
        {"3abc\n", GenreFichier::MotifTexteBrut},
        {"-\n", GenreFichier::MotifTexteBrut},
        {"#C\n3 o\n", GenreFichier::MotifTexteBrut},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.contenu);
        EXPECT_EQ(genreFichier(c.contenu), c.genre);
    }
}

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

std::string cheminExemple(const char* nom, const char* extension) {
    return std::string(GOL_EXAMPLES_DIR) + "/" + nom + extension;
}

TEST(Exemples, ChaqueFormatDonneLeMemeMotif) {
    for (const Exemple& exemple : exemples) {
        SCOPED_TRACE(exemple.nom);
        const LectureMotif rle = chargeMotif(cheminExemple(exemple.nom, ".rle").c_str(), 4096);
        const LectureMotif texte = chargeMotif(cheminExemple(exemple.nom, ".cells").c_str(), 4096);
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

TEST(Exemples, SontReconnusCommeMotifs) {
    for (const Exemple& exemple : exemples) {
        SCOPED_TRACE(exemple.nom);
        EXPECT_EQ(genreDuFichier(cheminExemple(exemple.nom, ".rle").c_str()),
                  GenreFichier::MotifRLE);
        EXPECT_EQ(genreDuFichier(cheminExemple(exemple.nom, ".cells").c_str()),
                  GenreFichier::MotifTexteBrut);
    }
}

class FichierMotif : public DossierDeTest {};

TEST_F(FichierMotif, AbsentEstRefuseAvecSaRaison) {
    const std::string chemin = (dossier / "absent.rle").string();
    const LectureMotif lecture = chargeMotif(chemin.c_str(), 20);
    EXPECT_FALSE(lecture.motif);
    EXPECT_EQ(lecture.erreur,
              attendu(msgOuvertureFichier, chemin.c_str(), "fichier ou dossier introuvable"));
    EXPECT_EQ(genreDuFichier(chemin.c_str()), std::nullopt);
}

TEST_F(FichierMotif, DossierEstRefuseAvecSaRaison) {
    const std::string chemin = dossier.string();
    const LectureMotif lecture = chargeMotif(chemin.c_str(), 20);
    EXPECT_FALSE(lecture.motif);
    EXPECT_EQ(lecture.erreur, attendu(msgLectureFichier, chemin.c_str(), "c'est un dossier"));
}

TEST_F(FichierMotif, MalFormeEstRefuseEnNommantLeFichier) {
    const std::string chemin = ecrit("bad.rle", "#C\nx = 2, y = 1\n0o!\n");
    const LectureMotif lecture = chargeMotif(chemin.c_str(), 20);
    EXPECT_FALSE(lecture.motif);
    EXPECT_EQ(lecture.erreur,
              attendu(msgMotifRefuse, chemin.c_str(), attendu(msgRLECompteNul, 3, "0").c_str()));
}

TEST_F(FichierMotif, TropLongNestPasLu) {
    // A sparse file one byte longer than the largest file any world needs.
    const std::string chemin = ecrit("long.cells", "O\n");
    std::filesystem::resize_file(chemin, static_cast<std::uintmax_t>(octetsMaxFichier) + 1);
    const LectureMotif lecture = chargeMotif(chemin.c_str(), 1);
    EXPECT_FALSE(lecture.motif);
    EXPECT_EQ(lecture.erreur, attendu(msgFichierTropGrand, chemin.c_str(),
                                      static_cast<long long>(octetsMaxFichier)));
}

Motif motifDessine(std::string_view rangees) {
    LectureMotif lecture = lisMotifTexteBrut(rangees, 100);
    EXPECT_TRUE(lecture.motif) << lecture.erreur;
    return lecture.motif.value_or(Motif{});
}

TEST(Placement, CentreLeMotifDansUnMondeEfface) {
    // (6 - 3) / 2 = 1 column to the left and (6 - 2) / 2 = 2 rows above.
    Grille grille;
    std::int32_t** monde = mondeDepuisLignes(grille, Lignes(6, "OOOOOO"));
    EXPECT_EQ(placeMotif(monde, 6, motifDessine("OOO\nO..")), "");
    const Lignes attendues = {
        "......", "......", ".OOO..", ".O....", "......", "......",
    };
    EXPECT_EQ(lignesDuMonde(monde, 6), attendues);
}

TEST(Placement, UnMotifDeLaTailleDuMondeLeRemplit) {
    Grille grille;
    std::int32_t** monde = alloueMonde(grille, 3);
    EXPECT_EQ(placeMotif(monde, 3, motifDessine("O..\n...\n..O")), "");
    EXPECT_EQ(lignesDuMonde(monde, 3), (Lignes{"O..", "...", "..O"}));
}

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
                  attendu(msgMotifTropGrand, c.largeur, c.hauteur, 3, 3));
        EXPECT_EQ(lignesDuMonde(monde, 3), (Lignes{"...", "...", "..."}));
    }
}

TEST(Placement, TailleDuMondeLaissantDeuxCellulesMortesAutour) {
    const struct {
        std::int32_t largeur;
        std::int32_t hauteur;
        std::int32_t taille;
    } cas[] = {{3, 3, 20}, {16, 16, 20}, {17, 1, 21}, {1, 36, 40}, {36, 9, 40}};
    for (const auto& c : cas) {
        SCOPED_TRACE(testing::Message() << c.largeur << " x " << c.hauteur);
        EXPECT_EQ(tailleMondePourMotif(Motif{FormatMotif::RLE, c.largeur, c.hauteur, {}}),
                  c.taille);
    }
}

TEST(Messages, LaLigneDeChargementDitFormatTailleEtPopulation) {
    const Motif planeurRLE = *lisMotif("x = 3, y = 3\nbo$2bo$3o!", 20).motif;
    EXPECT_EQ(messageMotifCharge(planeurRLE), "Motif RLE chargé : 3 × 3, 5 cellules vivantes\n");
    const Motif point = *lisMotif("!c\n.\n.O", 20).motif;
    EXPECT_EQ(messageMotifCharge(point), "Motif texte brut chargé : 2 × 2, 1 cellule vivante\n");
}

} // namespace
