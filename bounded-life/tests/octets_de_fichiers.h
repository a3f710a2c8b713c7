// What the tests that replay the fuzzers' inputs read: the bytes of a file, and the regular
// files of a folder (none when the folder is missing).
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

inline std::vector<std::uint8_t> litOctets(const std::filesystem::path& chemin) {
    std::ifstream fichier(chemin, std::ios::binary);
    return {std::istreambuf_iterator<char>(fichier), std::istreambuf_iterator<char>()};
}

inline std::vector<std::filesystem::path> entrees(const std::filesystem::path& dossier) {
    std::vector<std::filesystem::path> chemins;
    if (std::filesystem::is_directory(dossier))
        for (const auto& entree : std::filesystem::directory_iterator(dossier))
            if (entree.is_regular_file())
                chemins.push_back(entree.path());
    return chemins;
}
