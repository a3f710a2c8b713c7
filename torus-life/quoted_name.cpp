// The quoting of names in messages.
#include "quoted_name.h"

#include <cstdio>

// The length of the UTF-8 character `text` starts with, or 0 when its first byte starts none: a
// stray continuation byte, an overlong form, a surrogate, beyond U+10FFFF, or one cut short.
static size_t utf8Length(std::string_view text) {
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(0);
    size_t length = 0;
    unsigned char low = 0x80, high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        low = lead == 0xE0 ? 0xA0 : 0x80;
        high = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;
    }
    if (length == 0 || text.size() < length || byte(1) < low || byte(1) > high)
        return 0;
    for (size_t i = 2; i < length; ++i)
        if (byte(i) < 0x80 || byte(i) > 0xBF)
            return 0;
    return length;
}

std::string quotedName(std::string_view name) {
    std::string quoted;
    while (!name.empty()) {
        const auto first = static_cast<unsigned char>(name.front());
        size_t length = first < 0x80 ? 1 : utf8Length(name);
        // U+0080 to U+009F, which a terminal may take for controls.
        const bool c1 = length == 2 && first == 0xC2 && static_cast<unsigned char>(name[1]) <= 0x9F;
        if (length == 0 || c1 || first < 0x20 || first == 0x7F) {
            length = c1 ? 2 : 1;
            for (size_t i = 0; i < length; ++i) {
                char escaped[5];
                std::snprintf(escaped, sizeof escaped, "\\x%02X",
                              static_cast<unsigned char>(name[i]));
                quoted += escaped;
            }
        } else {
            quoted.append(name.substr(0, length));
        }
        name.remove_prefix(length);
    }
    return quoted;
}
