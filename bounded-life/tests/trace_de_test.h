// Reading bounded-life's trace in tests: counting a message, and leaving out the lines whose
// number depends on how often the window system asked for a frame.
#pragma once

#include <cstddef>
#include <sstream>
#include <string>

inline std::size_t occurrences(const std::string& texte, const std::string& motif) {
    std::size_t n = 0;
    for (auto i = texte.find(motif); i != std::string::npos; i = texte.find(motif, i + 1))
        ++n;
    return n;
}

// `texte` without its "window event" lines and the report of each odd cell at every redraw.
inline std::string sansLignesDeFenetre(const std::string& texte) {
    std::istringstream lignes(texte);
    std::string resultat;
    for (std::string l; std::getline(lignes, l);)
        if (l != "window event" && l.rfind("Problème valeur", 0) != 0)
            resultat += l + "\n";
    return resultat;
}
