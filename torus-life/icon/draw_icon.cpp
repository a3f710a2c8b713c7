// Draws torus-life's desktop icon (icon_picture.h), `draw_icon SIZE FILE`. A FILE ending in .svg
// gets the large picture as a scalable icon. The build runs it for every size desktops look
// for, so the icons come from this source alone.
#include "icon_file.h"
#include "icon_picture.h"
#include "icon_png.h"

#include <string>

namespace {

// The large picture as SVG: the sky as a gradient between its corners, the live cells over it.
int saveScalable(const char* path, int side) {
    const int cell = side / picture::cells;
    std::string live;
    for (int row = 0; row < picture::cells; ++row)
        for (int column = 0; column < picture::cells; ++column)
            if (picture::isLive(row, column))
                live += icon::svgSquare(column * cell, row * cell, cell, picture::ink);
    const std::string gradient = "<linearGradient id=\"sky\" x1=\"0\" y1=\"0\" x2=\"1\" y2=\"1\">"
                                 "<stop offset=\"0\" stop-color=\"" +
                                 icon::svgColour(picture::skyTopLeft) +
                                 "\"/><stop offset=\"1\" stop-color=\"" +
                                 icon::svgColour(picture::skyBottomRight) + "\"/></linearGradient>";
    return icon::saveSvg(path, side, cell / 2, gradient, "url(#sky)", live);
}

} // namespace

int main(int argc, char** argv) {
    const int side = icon::sideFromArguments(argc, argv, picture::cells);
    if (side == 0)
        return 2;
    if (icon::isScalable(argv[2]))
        return saveScalable(argv[2], side);
    return icon::saveAndFree(picture::drawPicture(side), argv[2]);
}
