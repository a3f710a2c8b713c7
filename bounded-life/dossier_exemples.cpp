/*
 * Locates the examples through the /proc/self/exe link, with a path fixed at compile time as
 * fallback.
 */
#include "dossier_exemples.h"

#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

std::string dossierDesExemples() {
    std::error_code erreur;
    const fs::path programme = fs::read_symlink("/proc/self/exe", erreur);
    if (!erreur) {
        const fs::path dossier =
            (programme.parent_path() / GOL_EXAMPLES_FROM_BINDIR).lexically_normal();
        if (fs::is_directory(dossier, erreur))
            return dossier.string();
    }
    // Returned without a check, so the folder may not exist.
    return GOL_EXAMPLES_FULL_DIR;
}
