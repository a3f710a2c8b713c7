// Blanks, runs, lines and quotes of a text in memory, for every reader of bounded-life.
#include "lecture_texte.h"

#include "formate.h"

#include <algorithm>

// Cuts text into tokens and lines, and renders pieces of it printable for messages. The cutting
// functions shorten the caller's view from the front and hand back slices of the same buffer, so
// nothing is copied and the buffer must outlive the slices. The reader that tracks positions moves
// only through avance, which keeps line and column in step with the text consumed; the quoting
// functions build new strings instead.
bool estBlanc(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

void sauteBlancs(std::string_view& texte) {
    while (!texte.empty() && estBlanc(texte.front()))
        texte.remove_prefix(1);
}

std::string_view sansBlancsFinaux(std::string_view texte) {
    while (!texte.empty() && estBlanc(texte.back()))
        texte.remove_suffix(1);
    return texte;
}

std::string_view prendJeton(std::string_view& texte) {
    sauteBlancs(texte);
    const std::string_view jeton(texte.begin(), std::find_if(texte.begin(), texte.end(), estBlanc));
    texte.remove_prefix(jeton.size());
    return jeton;
}

bool ligneSuivante(std::string_view& reste, std::string_view& ligne) {
    if (reste.empty())
        return false;
    const std::size_t fin = reste.find('\n');
    ligne = reste.substr(0, fin);
    // Without a line feed the rest is the last line; npos + 1 would wrap to 0, consume nothing and
    // give that line forever.
    reste.remove_prefix(fin == std::string_view::npos ? reste.size() : fin + 1);
    if (!ligne.empty() && ligne.back() == '\r')
        ligne.remove_suffix(1);
    return true;
}

static void avance(Lecteur& lecteur, std::size_t octets) {
    // Counted before the view shrinks. Columns count bytes, so « é » advances by two.
    for (const char c : lecteur.reste.substr(0, octets)) {
        if (c == '\n') {
            ++lecteur.ligne;
            lecteur.colonne = 1;
        } else {
            ++lecteur.colonne;
        }
    }
    lecteur.reste.remove_prefix(std::min(octets, lecteur.reste.size()));
}

bool lisJeton(Lecteur& lecteur, Jeton& jeton, std::size_t longueurMax) {
    const auto blancs = std::find_if_not(lecteur.reste.begin(), lecteur.reste.end(), estBlanc);
    avance(lecteur, static_cast<std::size_t>(blancs - lecteur.reste.begin()));
    if (lecteur.reste.empty())
        return false;
    // A run longer than the limit comes out in pieces: with 4, "abcdef" gives "abcd", then "ef" at
    // column 5. A limit of 0 would return true without advancing.
    const std::string_view debut = lecteur.reste.substr(0, longueurMax);
    const auto fin = std::find_if(debut.begin(), debut.end(), estBlanc);
    jeton.texte = debut.substr(0, static_cast<std::size_t>(fin - debut.begin()));
    jeton.ligne = lecteur.ligne;
    jeton.colonne = lecteur.colonne;
    avance(lecteur, jeton.texte.size());
    return true;
}

std::string cite(std::string_view texte, const RegleDeCitation& regle) {
    std::string cite;
    for (const char c : texte.substr(0, regle.longueur)) {
        // Where char is signed, a byte such as 0xC3 would be negative and pass for a control below
        // 0x20.
        const auto octet = static_cast<unsigned char>(c);
        const bool controle = octet < 0x20 || octet == 0x7F;
        if (controle || (regle.echappeHorsAscii && octet > 0x7F))
            cite += formate("\\x%02X", octet);
        else
            cite.push_back(c);
    }
    if (texte.size() > regle.longueur)
        cite += regle.suite;
    return cite;
}

namespace {

// The length of the UTF-8 character at the start of `texte`, or 0 when its first byte starts
// none: a stray continuation byte, an overlong form, a surrogate, beyond U+10FFFF, or cut short.
std::size_t longueurUtf8(std::string_view texte) {
    const auto octet = [&](std::size_t i) { return static_cast<unsigned char>(texte[i]); };
    // Reads the first byte unchecked, so `texte` must not be empty.
    const unsigned char tete = octet(0);
    std::size_t longueur = 0;
    unsigned char bas = 0x80, haut = 0xBF;
    if (tete >= 0xC2 && tete <= 0xDF) {
        longueur = 2;
    } else if (tete >= 0xE0 && tete <= 0xEF) {
        longueur = 3;
        // Only the second byte has narrower bounds: E0 80 would be overlong, ED A0 a surrogate.
        bas = tete == 0xE0 ? 0xA0 : 0x80;
        haut = tete == 0xED ? 0x9F : 0xBF;
    } else if (tete >= 0xF0 && tete <= 0xF4) {
        longueur = 4;
        bas = tete == 0xF0 ? 0x90 : 0x80;
        haut = tete == 0xF4 ? 0x8F : 0xBF;
    }
    // The size is tested before octet(1) is read.
    if (longueur == 0 || texte.size() < longueur || octet(1) < bas || octet(1) > haut)
        return 0;
    for (std::size_t i = 2; i < longueur; ++i)
        if (octet(i) < 0x80 || octet(i) > 0xBF)
            return 0;
    return longueur;
}

} // namespace

std::string citeNom(std::string_view nom) {
    std::string cite;
    while (!nom.empty()) {
        const auto premier = static_cast<unsigned char>(nom.front());
        std::size_t longueur = premier < 0x80 ? 1 : longueurUtf8(nom);
        // U+0080 to U+009F, which a terminal may take for controls.
        const bool controleC1 =
            longueur == 2 && premier == 0xC2 && static_cast<unsigned char>(nom[1]) <= 0x9F;
        if (longueur == 0 || controleC1 || premier < 0x20 || premier == 0x7F) {
            // An invalid byte is consumed alone, so what follows is judged afresh: C3 41 gives
            // \xC3, then A. The length is never 0 here, so the loop ends.
            longueur = controleC1 ? 2 : 1;
            for (std::size_t i = 0; i < longueur; ++i)
                cite += formate("\\x%02X", static_cast<unsigned char>(nom[i]));
        } else {
            cite.append(nom.substr(0, longueur));
        }
        nom.remove_prefix(longueur);
    }
    return cite;
}
