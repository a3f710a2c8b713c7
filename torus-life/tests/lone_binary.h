// The torus-life binary copied into a folder of its own, with no Res/ beside it, so that a
// file missing from the working directory's Res/ is missing everywhere the program looks,
// unless torus-life is also installed on this machine.
#pragma once

#include "scratch_files.h"
#include "texts.h"

#include <filesystem>
#include <string>

namespace lone {

// The copy's path; empty when it cannot be made. The folder is removed with `folder`.
inline std::string binary(const std::filesystem::path& folder) {
    std::error_code error;
    const std::filesystem::path copy = folder / "torus-life";
    std::filesystem::copy_file(TORUS_LIFE_BINARY, copy, error);
    return error ? "" : copy.string();
}

// Whether an installed Res/ would stand in for the missing files.
inline bool installedResExists() {
    std::error_code error;
    return std::filesystem::exists(std::string(texts::installedDataDir) + "/Res", error);
}

} // namespace lone
