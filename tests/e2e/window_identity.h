// What a desktop reads of a program's window to tie it to its menu entry: on X11 its class
// (WM_CLASS, which must name the desktop entry) and the icon it carries (_NET_WM_ICON), which a
// task bar and Alt-Tab show; on Wayland its app id, as the program sends it to the compositor.
#pragma once

#include "desktop.h"

#include <cstdint>
#include <string>
#include <vector>

namespace e2e {

struct WindowIdentity {
    std::string instance; // WM_CLASS's first string
    std::string windowClass;
    int iconWidth = 0, iconHeight = 0;     // of the first icon in _NET_WM_ICON; 0 without one
    std::vector<std::uint32_t> iconPixels; // its pixels, ARGB, row by row
};

// The class and icon of `window` on `xdisplay` (a DesktopTest's).
WindowIdentity windowIdentity(void* xdisplay, unsigned long window);

// How many of the window's icon pixels differ from the PNG file `path` (an icon the install
// ships); every pixel, when the sizes differ or the file cannot be read.
int iconMismatches(const WindowIdentity& identity, const std::string& path);

// The environment entry that has libwayland log on standard error every request the program
// sends, for waitForAppId().
inline constexpr char waylandRequestLog[] = "WAYLAND_DEBUG=client";

// Waits until `p`, started on Wayland with waylandRequestLog, has given its window the app id
// `id`; the result names the app ids it gave instead.
::testing::AssertionResult waitForAppId(Process& p, const std::string& id, int timeoutMs = 10000);

} // namespace e2e
