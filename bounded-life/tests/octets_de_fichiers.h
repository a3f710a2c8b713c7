// What the tests that replay the fuzzers' inputs share: the bytes of a file, the regular files
// of a folder (none when the folder is missing), and the replay itself.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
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

// Hands each file's bytes to `verifie`, which returns what went wrong (empty when nothing did),
// with the readers' output held back, and fails the test once for each file, naming it.
template <class Verifie>
void rejoue(const std::vector<std::filesystem::path>& chemins, Verifie verifie) {
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    std::vector<std::pair<std::string, std::string>> echecs;
    for (const auto& chemin : chemins)
        if (auto echec = verifie(litOctets(chemin)); !echec.empty())
            echecs.emplace_back(chemin.filename().string(), echec);
    testing::internal::GetCapturedStderr();
    testing::internal::GetCapturedStdout();
    for (const auto& [nom, echec] : echecs)
        ADD_FAILURE() << nom << ": " << echec;
}
