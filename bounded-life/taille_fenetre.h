// The size of the program's window in pixels, apart from the window itself so that the SDL-free
// world can map a click onto a cell. The event loop (evenements.cpp) is the only writer, when the
// window is resized; the world, the display and the window's creation read them, all on the one
// thread.
#pragma once

#include <cstdint>

// Start at 600 x 700; the cell size is derived from them at every use, so clicks and tiles
// follow the window.
extern std::int32_t width;
extern std::int32_t height;

// The largest window side, whatever the renderer: a little more than an 8K screen's 7680 pixels,
// while SDL's own framebuffer (4 bytes a pixel, its size an int) and a GL driver's buffers stay
// far from their limits.
inline constexpr std::int32_t coteFenetreMax = 8192;
