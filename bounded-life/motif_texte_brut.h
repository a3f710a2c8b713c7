// The plain-text format: `!` comment lines, then one line per row, `O` or `*` for a live cell
// and `.` for a dead one.
#pragma once

#include "motif.h"

#include <cstdint>
#include <string_view>

// A row longer than `tailleMax`, or more rows than that, is refused before anything is stored.
// `erreur` is then one line without its line feed, starting with the number of the faulty line
// ("ligne 3 : ...").
LectureMotif lisMotifTexteBrut(std::string_view texte, std::int32_t tailleMax);
