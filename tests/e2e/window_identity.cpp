/*
 * Reads how a window identifies itself to a desktop and checks it for tests. On X11,
 * windowIdentity() copies the class strings and first icon into a plain struct, which
 * iconMismatches() then compares with a picture file without needing the display. On Wayland,
 * waitForAppId() polls the program's standard error for the logged request instead.
 */
#include "window_identity.h"

#include <SDL.h>
#include <SDL_image.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <thread>

namespace e2e {

WindowIdentity windowIdentity(void* xdisplay, unsigned long window) {
    auto* display = static_cast<::Display*>(xdisplay);
    WindowIdentity identity;
    XClassHint hint{};
    // Nonzero means the property was read; Xlib allocated both strings, so they are copied and
    // then released with XFree.
    if (XGetClassHint(display, window, &hint) != 0) {
        identity.instance = hint.res_name ? hint.res_name : "";
        identity.windowClass = hint.res_class ? hint.res_class : "";
        XFree(hint.res_name);
        XFree(hint.res_class);
    }
    Atom type = None;
    int format = 0;
    unsigned long items = 0, left = 0;
    unsigned char* data = nullptr;
    const Atom icon = XInternAtom(display, "_NET_WM_ICON", False);
    // The length limit counts 32-bit units, not bytes.
    if (XGetWindowProperty(display, window, icon, 0, 1L << 24, False, XA_CARDINAL, &type, &format,
                           &items, &left, &data) == Success &&
        data != nullptr) {
        // Xlib gives 32-bit items as longs.
        const auto* values = reinterpret_cast<const unsigned long*>(data);
        // The data is width, height, then the pixels, so a 48x48 icon needs 2306 items. Testing
        // items >= 2 first keeps items - 2 from wrapping below zero and the two sizes from being
        // read out of nothing.
        if (format == 32 && items >= 2 && items - 2 >= values[0] * values[1]) {
            identity.iconWidth = static_cast<int>(values[0]);
            identity.iconHeight = static_cast<int>(values[1]);
            for (unsigned long i = 0; i < values[0] * values[1]; ++i)
                identity.iconPixels.push_back(static_cast<std::uint32_t>(values[2 + i]));
        }
        XFree(data);
    }
    return identity;
}

int iconMismatches(const WindowIdentity& identity, const std::string& path) {
    const int all = identity.iconWidth * identity.iconHeight;
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (loaded == nullptr)
        return all;
    // ARGB8888 packs a pixel into one 32-bit value laid out like the icon's, so whole values can
    // be compared.
    SDL_Surface* picture = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    if (picture == nullptr)
        return all;
    int mismatches = all;
    if (picture->w == identity.iconWidth && picture->h == identity.iconHeight) {
        mismatches = 0;
        for (int y = 0; y < picture->h; ++y)
            for (int x = 0; x < picture->w; ++x) {
                // pitch is in bytes and may include padding, hence the division: with pitch 192,
                // row 2 starts at value 96.
                const auto* row =
                    static_cast<const std::uint32_t*>(picture->pixels) + y * picture->pitch / 4;
                mismatches +=
                    row[x] !=
                    identity.iconPixels[static_cast<std::size_t>(y * identity.iconWidth + x)];
            }
    }
    SDL_FreeSurface(picture);
    return mismatches;
}

::testing::AssertionResult waitForAppId(Process& p, const std::string& id, int timeoutMs) {
    // The closing quote keeps a longer id that merely begins with this one from matching.
    const std::string request = ".set_app_id(\"" + id + "\")";
    for (int waited = 0; waited <= timeoutMs; waited += 50) {
        drain(p);
        if (p.err.find(request) != std::string::npos)
            return ::testing::AssertionSuccess();
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    std::string given;
    // On a last line without a newline the length is huge, and substr stops at the end of the
    // text.
    for (auto at = p.err.find(".set_app_id("); at != std::string::npos;
         at = p.err.find(".set_app_id(", at + 1))
        given += p.err.substr(at, p.err.find('\n', at) - at) + " ";
    return ::testing::AssertionFailure() << "no request " << request << " in " << timeoutMs
                                         << " ms; given: " << (given.empty() ? "none" : given);
}

} // namespace e2e
