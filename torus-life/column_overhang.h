// How far the columns reach beyond the top and bottom of the screen: the frame draws them so,
// and the image check lets a column image be as tall as what the frame can show of it. Apart
// from the frame pieces so that the check needs no SDL.
#pragma once

inline constexpr int columnOverhang = 50;
