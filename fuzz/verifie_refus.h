// The promise that both fuzzers check on what a run kept for the front end to show
// (refusSignales): nothing, or one refusal written as one line.
#pragma once

#include <cstddef>
#include <string>

namespace fuzz {

// Text, then a line feed, and no other control byte: a second refusal would show as a line feed
// inside the text.
inline std::string verifieRefus(const std::string& refus) {
    if (refus.empty())
        return "";
    if (refus.back() != '\n')
        return "a refusal does not end its line: " + refus;
    for (std::size_t i = 0; i + 1 < refus.size(); ++i) {
        const auto octet = static_cast<unsigned char>(refus[i]);
        if (octet < 0x20 || octet == 0x7F)
            return "a refusal holds the control byte " + std::to_string(octet) + ": " + refus;
    }
    return "";
}

} // namespace fuzz
