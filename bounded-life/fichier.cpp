// Reading a named file whole with plain POSIX reads, which behave the same on a regular file, a
// pipe, a FIFO and a terminal; only a regular file has a size to check before reading.
#include "fichier.h"

#include "formate.h"
#include "gzip.h"
#include "lecture_texte.h"
#include "messages.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr std::string_view marqueOrdreOctets = "\xEF\xBB\xBF";

LectureFichier refus(const char* modele, const char* chemin, int code) {
    return {std::nullopt, formate(modele, citeNom(chemin).c_str(), raisonSysteme(code).c_str())};
}

// Closes the descriptor on every way out.
struct Descripteur {
    int fd;
    ~Descripteur() {
        if (fd >= 0)
            close(fd);
    }
};

// Reads to the end of `fd`, or to one byte past the bound, so that a longer file is told apart
// without being read to its end. The result is 0, or the errno of the failure.
int litJusquAuBout(int fd, std::string& contenu) {
    char tampon[64 * 1024];
    while (static_cast<std::int64_t>(contenu.size()) <= octetsMaxFichier) {
        const ssize_t lus = read(fd, tampon, sizeof tampon);
        if (lus < 0 && errno == EINTR)
            continue;
        if (lus < 0)
            return errno;
        if (lus == 0)
            return 0;
        contenu.append(tampon, static_cast<std::size_t>(lus));
    }
    return 0;
}

std::string tropGrand(const char* chemin) {
    return formate(msgFichierTropGrand, citeNom(chemin).c_str(),
                   static_cast<long long>(octetsMaxFichier));
}

std::string refusGardes;

} // namespace

std::string raisonSysteme(int code) {
    for (const RaisonSysteme& raison : raisonsSysteme)
        if (raison.code == code)
            return raison.texte;
    return formate(msgRaisonInconnue, code);
}

LectureFichier lisFichierEntier(const char* chemin) {
    const Descripteur fichier{open(chemin, O_RDONLY | O_CLOEXEC)};
    if (fichier.fd < 0)
        return refus(msgOuvertureFichier, chemin, errno);
    struct stat etat {};
    if (fstat(fichier.fd, &etat) != 0)
        return refus(msgLectureFichier, chemin, errno);
    if (S_ISDIR(etat.st_mode))
        return refus(msgLectureFichier, chemin, EISDIR);
    std::string contenu;
    if (S_ISREG(etat.st_mode)) {
        if (etat.st_size > octetsMaxFichier)
            return {std::nullopt, tropGrand(chemin)};
        contenu.reserve(static_cast<std::size_t>(etat.st_size));
    }
    if (const int code = litJusquAuBout(fichier.fd, contenu); code != 0)
        return refus(msgLectureFichier, chemin, code);
    if (static_cast<std::int64_t>(contenu.size()) > octetsMaxFichier)
        return {std::nullopt, tropGrand(chemin)};
    if (estCompresseGzip(contenu)) {
        std::string expansion;
        if (std::string erreur =
                decompresseGzip(contenu, citeNom(chemin).c_str(), octetsMaxFichier, expansion);
            !erreur.empty())
            return {std::nullopt, std::move(erreur)};
        contenu = std::move(expansion);
    }
    if (std::string_view(contenu).starts_with(marqueOrdreOctets))
        contenu.erase(0, marqueOrdreOctets.size());
    return {std::move(contenu), {}};
}

void signaleRefus(const std::string& message) {
    std::fputs(message.c_str(), stderr);
    refusGardes += message;
}

const std::string& refusSignales() {
    return refusGardes;
}

void oublieRefusSignales() {
    refusGardes.clear();
}
