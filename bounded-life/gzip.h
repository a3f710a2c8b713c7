// gzip-compressed files: recognised by their first two bytes, whatever their name, and expanded
// before any reader sees them, so that a compressed level or pattern reads as its plain copy.
// The expansion is the one piece of the core that needs zlib: the program, its tests and the
// fuzzer link gzip.cpp, while the cores built alone, for machines that have no zlib, link
// gzip_absent.cpp, which refuses a compressed file with a line saying so.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

inline constexpr std::string_view magieGzip = "\x1F\x8B";

inline bool estCompresseGzip(std::string_view contenu) {
    return contenu.starts_with(magieGzip);
}

// Expands the gzip file `compresse` into `contenu`, member after member as gunzip does. An
// expansion longer than `octetsMax` is refused as soon as it passes that bound, so that a small
// file that would expand without end costs no more than the largest plain file; a truncated or
// damaged file is refused too. The result is then the line for standard error that names
// `chemin`, the file's name already quoted as messages quote names; it is empty when the file
// was expanded.
std::string decompresseGzip(std::string_view compresse, const char* chemin, std::int64_t octetsMax,
                            std::string& contenu);
