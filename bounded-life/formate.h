// The one way bounded-life's core turns a message of messages.h and its values into text: the
// printf formats the messages are written in, into a string of exactly the right length.
#pragma once

#include <cstdio>
#include <string>

template <typename... Valeurs> std::string formate(const char* modele, Valeurs... valeurs) {
    const int longueur = std::snprintf(nullptr, 0, modele, valeurs...);
    std::string texte(static_cast<std::size_t>(longueur), '\0');
    std::snprintf(texte.data(), texte.size() + 1, modele, valeurs...);
    return texte;
}
