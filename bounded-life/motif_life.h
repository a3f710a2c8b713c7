// The Life 1.05 and Life 1.06 formats, which share their reader. A Life 1.05 file gives blocks
// of rows of `*` and `.`, each placed by a `#P x y` line; a Life 1.06 file gives one `x y` line
// per live cell. Both place cells at coordinates of any sign: the pattern is the bounding box of
// its live cells.
#pragma once

#include "motif.h"

#include <cstdint>
#include <string_view>

// The first line of each Life format.
inline constexpr char enTeteLife105[] = "#Life 1.05";
inline constexpr char enTeteLife106[] = "#Life 1.06";

// A bounding box wider or higher than `tailleMax` is refused as soon as a cell makes it so.
// `erreur` is then one line without its line feed, starting with the number of the faulty line
// ("ligne 3 : ...").
LectureMotif lisMotifLife105(std::string_view texte, std::int32_t tailleMax);
LectureMotif lisMotifLife106(std::string_view texte, std::int32_t tailleMax);
