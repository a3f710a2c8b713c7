// Tells a level file from a pattern and a pattern's format from the other, places a pattern in
// the centre of the world, and writes the line that says what was loaded.
#include "motifs.h"

#include "formate.h"
#include "lecture_motif.h"
#include "lecture_texte.h"
#include "messages.h"
#include "monde.h"
#include "motif_life.h"
#include "motif_macrocell.h"
#include "motif_rle.h"
#include "motif_texte_brut.h"
#include "niveau.h"
#include "taille_fenetre.h"

#include <algorithm>

namespace {

// Dead cells kept between a pattern and the wall, so that it does not start out touching it.
constexpr std::int32_t margeMotif = 2;

// A tile is its cell less the 2-pixel grid line (affichage.cpp), so it shows from 3 pixels a side.
constexpr std::int64_t pixelsParCaseVisible = 3;

// True when the first line after the `#` comments starts with `x`, and for a file of comments
// alone, whose missing header the RLE parser then reports.
bool commenceParEnTeteRLE(std::string_view texte) {
    std::string_view ligne;
    bool commentaire = false;
    while (ligneSuivante(texte, ligne)) {
        sauteBlancs(ligne);
        if (!ligne.empty() && ligne.front() != '#') {
            return ligne.front() == 'x';
        }
        commentaire = commentaire || !ligne.empty();
    }
    return commentaire;
}

// A ZIP archive starts with the signature of its first file's header, or, empty, with that of
// its directory's end.
bool estArchiveZip(std::string_view texte) {
    return texte.starts_with(std::string_view("PK\x03\x04", 4)) ||
           texte.starts_with(std::string_view("PK\x05\x06", 4));
}

const char* nomDuFormat(FormatMotif format) {
    switch (format) {
    case FormatMotif::RLE:
        return nomFormatRLE;
    case FormatMotif::Life105:
        return nomFormatLife105;
    case FormatMotif::Life106:
        return nomFormatLife106;
    case FormatMotif::Macrocell:
        return nomFormatMacrocell;
    case FormatMotif::TexteBrut:
        break;
    }
    return nomFormatTexteBrut;
}

// What the loaded line adds about the surface the file names: nothing for the unbounded plane,
// and what this program makes of the others, since its world is always square and walled.
std::string precisionSurface(const Surface& surface) {
    const bool plan = surface.genre == GenreSurface::Plan;
    if (surface.genre == GenreSurface::Illimitee) {
        return {};
    }
    if (surface.largeur == 0) {
        return formate(plan ? msgSurfacePlanLargeurIllimitee : msgSurfaceToreLargeurIllimitee,
                       surface.hauteur);
    }
    if (surface.hauteur == 0) {
        return formate(plan ? msgSurfacePlanHauteurIllimitee : msgSurfaceToreHauteurIllimitee,
                       surface.largeur);
    }
    if (!plan) {
        return formate(msgSurfaceTore, surface.largeur, surface.hauteur);
    }
    return formate(surface.largeur == surface.hauteur ? msgSurfacePlan : msgSurfacePlanRectangle,
                   surface.largeur, surface.hauteur);
}

// What the loaded line adds when the window shows no tile: a cell is the window's side over the
// world's, rounded down, so the tiles show from `pixelsParCaseVisible` times the world's side.
std::string precisionFenetre(std::int32_t taille, std::int32_t largeurFenetre,
                             std::int32_t hauteurFenetre) {
    const std::int64_t requis = pixelsParCaseVisible * taille;
    if (largeurFenetre >= requis && hauteurFenetre >= requis) {
        return {};
    }
    const auto cote = static_cast<std::int32_t>(requis);
    if (requis > coteFenetreMax) {
        return formate(msgAucuneFenetre, cote, cote, coteFenetreMax);
    }
    return formate(msgAgrandirFenetre, cote, cote);
}

// The world's extent that one direction of a walled plane asks for: its side, or for an
// unbounded direction the pattern's with its margin.
std::int32_t coteDuPlan(std::int32_t cotePlan, std::int32_t coteMotif) {
    return cotePlan > 0 ? cotePlan : coteMotif + 2 * margeMotif;
}

} // namespace

bool estFichierNiveau(std::string_view contenu) {
    std::string_view reste = contenu;
    const std::string_view jeton = prendJeton(reste);
    return jeton.empty() || estEcritCommeEntier(jeton);
}

FormatMotif formatAnnonce(std::string_view texte) {
    std::string_view reste = texte, premiere;
    std::int32_t numero = 0;
    premiereLignePleine(reste, numero, premiere);
    if (premiere == enTeteLife105) {
        return FormatMotif::Life105;
    }
    if (premiere == enTeteLife106) {
        return FormatMotif::Life106;
    }
    if (premiere.starts_with(enTeteMacrocell)) {
        return FormatMotif::Macrocell;
    }
    return commenceParEnTeteRLE(texte) ? FormatMotif::RLE : FormatMotif::TexteBrut;
}

LectureMotif lisMotif(std::string_view texte, std::int32_t tailleMax) {
    if (estArchiveZip(texte)) {
        return refus(msgArchiveZip);
    }
    switch (formatAnnonce(texte)) {
    case FormatMotif::RLE:
        return lisMotifRLE(texte, tailleMax);
    case FormatMotif::Life105:
        return lisMotifLife105(texte, tailleMax);
    case FormatMotif::Life106:
        return lisMotifLife106(texte, tailleMax);
    case FormatMotif::Macrocell:
        return lisMotifMacrocell(texte, tailleMax);
    case FormatMotif::TexteBrut:
        break;
    }
    return lisMotifTexteBrut(texte, tailleMax);
}

LectureMotif lisMotifDuFichier(std::string_view contenu, const char* chemin,
                               std::int32_t tailleMax) {
    LectureMotif lecture = lisMotif(contenu, tailleMax);
    if (!lecture.motif) {
        lecture.erreur = formate(msgMotifRefuse, citeNom(chemin).c_str(), lecture.erreur.c_str());
    }
    return lecture;
}

std::string placeMotif(std::int32_t** monde, std::int32_t taille, const Motif& motif) {
    for (std::int32_t x = 0; x < taille; ++x) {
        std::fill_n(monde[x], taille, 0);
    }
    if (motif.largeur > taille || motif.hauteur > taille) {
        return formate(msgMotifTropGrand, motif.largeur, motif.hauteur, taille, taille);
    }
    const std::int32_t gauche = (taille - motif.largeur) / 2;
    const std::int32_t haut = (taille - motif.hauteur) / 2;
    for (const Cellule& cellule : motif.vivantes) {
        monde[gauche + cellule.x][haut + cellule.y] = 1;
    }
    return {};
}

std::int32_t tailleMondePourMotif(const Motif& motif) {
    if (motif.surface.genre == GenreSurface::Plan) {
        return std::max({tailleInitiale, coteDuPlan(motif.surface.largeur, motif.largeur),
                         coteDuPlan(motif.surface.hauteur, motif.hauteur)});
    }
    return std::max(tailleInitiale, std::max(motif.largeur, motif.hauteur) + 2 * margeMotif);
}

std::string messageMotifCharge(const Motif& motif) {
    const auto vivantes = static_cast<std::int32_t>(motif.vivantes.size());
    std::string ligne = formate(vivantes <= 1 ? msgMotifChargeUneCellule : msgMotifCharge,
                                nomDuFormat(motif.format), motif.largeur, motif.hauteur, vivantes);
    ligne.insert(ligne.size() - 1, precisionSurface(motif.surface));
    return ligne;
}

std::string messageMotifCharge(const Motif& motif, std::int32_t taille, std::int32_t largeurFenetre,
                               std::int32_t hauteurFenetre) {
    std::string ligne = messageMotifCharge(motif);
    ligne.insert(ligne.size() - 1, precisionFenetre(taille, largeurFenetre, hauteurFenetre));
    return ligne;
}
