// Files and folders that tests make for themselves: a fresh folder under the system's
// temporary directory, and whole files read and written byte for byte, so that line ends and
// stray bytes reach the programs exactly as the test wrote them.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>

namespace scratch {

// A new, empty folder whose name starts with `prefix`; an empty path if it cannot be made.
inline std::filesystem::path makeDir(const std::string& prefix) {
    std::string pattern = (std::filesystem::temp_directory_path() / prefix).string() + "-XXXXXX";
    return mkdtemp(pattern.data()) != nullptr ? std::filesystem::path(pattern)
                                              : std::filesystem::path();
}

inline std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

inline void writeFile(const std::filesystem::path& path, std::string_view text) {
    std::ofstream(path, std::ios::binary) << text;
}

} // namespace scratch
