// The Macrocell format, in which large patterns are shared: after its `[M2]` header and `#`
// lines (`#R` names the rule), one line per node of a quadtree, numbered from 1 in the order
// they come. A leaf is an 8 × 8 square written as rows of `.` and `*`, each ended by `$`
// (trailing dead cells and rows left out); a node is `niveau nw ne sw se`, the numbers of its
// four quarters, each of the level below, 0 standing for an empty quarter. The last node is
// the whole pattern.
#pragma once

#include "motif.h"

#include <cstdint>
#include <string_view>

inline constexpr std::string_view enTeteMacrocell = "[M2]";

// A tree may describe a universe of 2^63 cells a side in a few lines, so nothing is expanded
// before the whole tree is known to fit: each node's bounding box is computed as it is read,
// from its quarters', and a box wider or higher than `tailleMax`, or more nodes than a pattern
// of that side can have, is refused on the line that makes it so. Files of another rule than
// Conway's, and files of several states (whose level-1 nodes give states), are refused with
// the rule they name. `erreur` is then one line without its line feed, starting with the
// number of the faulty line.
LectureMotif lisMotifMacrocell(std::string_view texte, std::int32_t tailleMax);
