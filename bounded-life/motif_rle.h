// The RLE format, in which most Life patterns are shared: `#` comments, a header
// `x = W, y = H, rule = R`, then runs of cells (`3o2b$`) up to `!`. The rule may name the
// surface the pattern was drawn on.
#pragma once

#include "motif.h"

#include <cstdint>
#include <string_view>

// A width or height above `tailleMax` is refused before anything is stored; a header may leave
// a side at 0 for the reader to measure from the cells. `erreur` is then one line without its
// line feed, starting with the number of the faulty line ("ligne 3 : ...").
LectureMotif lisMotifRLE(std::string_view texte, std::int32_t tailleMax);
