// Draws bounded-life's icon (dessin_icone.h), `dessine_icone SIZE FILE`. A FILE ending in .svg
// gets the large picture as a scalable icon. The build runs it for every size desktops look
// for, so the icons come from this source alone.
#include "dessin_icone.h"
#include "icon_file.h"
#include "icon_png.h"

#include <string>

namespace {

// The large picture as SVG shapes over the blue ground, in units of `cote`.
int enregistreSvg(const char* chemin, int cote) {
    const int pas = cote / icone::cases, joint = icone::jointPour(pas);
    std::string tuiles;
    for (int ligne = 0; ligne < icone::cases; ++ligne)
        for (int colonne = 0; colonne < icone::cases; ++colonne)
            tuiles +=
                icon::svgSquare(colonne * pas + joint, ligne * pas + joint, pas - 2 * joint,
                                icone::estVivante(ligne, colonne) ? icone::vivante : icone::morte);
    return icon::saveSvg(chemin, cote, pas / 2, "", icon::svgColour(icone::fond), tuiles);
}

} // namespace

int main(int argc, char** argv) {
    const int cote = icon::sideFromArguments(argc, argv, icone::cases);
    if (cote == 0)
        return 2;
    if (icon::isScalable(argv[2]))
        return enregistreSvg(argv[2], cote);
    return icon::saveAndFree(icone::dessineIcone(cote), argv[2]);
}
