// The timing of the two ways a generation writes back, and the choice between them. A way is
// timed only on a generation that follows a few of its own kind, since the first generations
// after a switch pay for the caches as the other way left them; and it is judged by the median
// of its last few timed generations, which a generation slowed by another core's burst of
// memory traffic does not move.
#include "choix_ecriture.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <limits>
#include <vector>

namespace {

int nonTimees(bool enFlux) {
    return enFlux ? nonTimeesEnFlux : nonTimeesParLeCache;
}

// The generations a way runs when it is tried: those left untimed, then those judged.
int generationsDUnEssai(bool enFlux) {
    return nonTimees(enFlux) + generationsJugees;
}

// The median of the last timed costs of a way, or a negative value while it has none.
double cout(const ChoixDEcriture& choix, bool enFlux) {
    const int facon = enFlux ? 1 : 0, timees = choix.timees[facon];
    if (timees == 0)
        return -1.0;
    std::vector<double> tries(choix.couts[facon] + generationsJugees - timees,
                              choix.couts[facon] + generationsJugees);
    std::sort(tries.begin(), tries.end());
    return (tries[static_cast<std::size_t>(timees - 1) / 2] +
            tries[static_cast<std::size_t>(timees) / 2]) /
           2;
}

// The way kept after a trial: the cheaper after the first, and after the others the way that
// was kept unless the other costs clearly less.
bool favoriteApresLEssai(const ChoixDEcriture& choix) {
    const double favorite = cout(choix, choix.favoriteEnFlux),
                 autre = cout(choix, !choix.favoriteEnFlux);
    if (favorite < 0 || autre < 0)
        return choix.favoriteEnFlux;
    const bool premierEssai =
        !choix.plusGrandeQueLeCache &&
        choix.generations <
            static_cast<std::uint64_t>(generationsDUnEssai(true) + generationsDUnEssai(false));
    const double seuil = premierEssai ? favorite : favorite * (1 - ecartPourChanger);
    return autre < seuil ? !choix.favoriteEnFlux : choix.favoriteEnFlux;
}

} // namespace

bool ecritEnFlux(ChoixDEcriture& choix, std::size_t octets, std::size_t dernierCache) {
    if (octets < plusPetiteGrilleMesuree)
        return false;
    if (octets != choix.octets) {
        choix = ChoixDEcriture{octets};
        choix.plusGrandeQueLeCache = dernierCache > 0 && octets > dernierCache;
        choix.favoriteEnFlux = choix.plusGrandeQueLeCache;
    }
    // A grid the caches may hold goes through them first, and streams right after.
    const bool debutDuPremierEssai =
        !choix.plusGrandeQueLeCache &&
        choix.generations == static_cast<std::uint64_t>(generationsDUnEssai(false));
    if (choix.essaiRestant == 0 &&
        (debutDuPremierEssai || choix.depuisLEssai >= nanosecondesEntreDeuxEssais)) {
        choix.essaiRestant = generationsDUnEssai(!choix.favoriteEnFlux);
        choix.depuisLEssai = 0;
    }
    return choix.favoriteEnFlux != (choix.essaiRestant > 0);
}

void noteGeneration(ChoixDEcriture& choix, bool enFlux, std::int64_t nanosecondes,
                    std::uint64_t motsEcrits) {
    choix.memeFacon =
        choix.generations > 0 && enFlux == choix.precedenteEnFlux ? choix.memeFacon + 1 : 0;
    if (choix.memeFacon >= nonTimees(enFlux) && motsEcrits > 0) {
        const int facon = enFlux ? 1 : 0;
        double* derniers = choix.couts[facon];
        std::copy(derniers + 1, derniers + generationsJugees, derniers);
        derniers[generationsJugees - 1] =
            static_cast<double>(nanosecondes) / static_cast<double>(motsEcrits);
        choix.timees[facon] = std::min(choix.timees[facon] + 1, generationsJugees);
    }
    if (choix.essaiRestant > 0 && --choix.essaiRestant == 0)
        choix.favoriteEnFlux = favoriteApresLEssai(choix);
    else if (choix.essaiRestant == 0)
        choix.depuisLEssai += nanosecondes;
    choix.precedenteEnFlux = enFlux;
    ++choix.generations;
}

std::size_t octetsDeTaille(const std::string& texte) {
    std::size_t octets = 0, i = 0;
    for (; i < texte.size() && std::isdigit(static_cast<unsigned char>(texte[i])); ++i) {
        const auto chiffre = static_cast<std::size_t>(texte[i] - '0');
        if (octets > (std::numeric_limits<std::size_t>::max() - chiffre) / 10)
            return 0;
        octets = octets * 10 + chiffre;
    }
    std::size_t unite = 1;
    if (i < texte.size() && (texte[i] == 'K' || texte[i] == 'M' || texte[i] == 'G')) {
        unite = std::size_t{1} << (texte[i] == 'K' ? 10 : texte[i] == 'M' ? 20 : 30);
        ++i;
    }
    if (i == 0 || texte.find_first_not_of('\n', i) != std::string::npos ||
        octets > std::numeric_limits<std::size_t>::max() / unite)
        return 0;
    return octets * unite;
}

std::size_t octetsDuDernierCacheDans(const std::string& dossier) {
    std::size_t octets = 0;
    int plusHautNiveau = 0;
    // The caches are index0, index1, ... with no gap.
    for (int i = 0;; ++i) {
        const std::string cache = dossier + "/index" + std::to_string(i) + "/";
        std::ifstream niveau(cache + "level"), taille(cache + "size");
        int n = 0;
        std::string texte;
        if (!(niveau >> n) || !std::getline(taille, texte))
            return octets;
        if (n > plusHautNiveau && octetsDeTaille(texte) > 0) {
            plusHautNiveau = n;
            octets = octetsDeTaille(texte);
        }
    }
}

std::size_t octetsDuDernierCache() {
    static const std::size_t octets =
        octetsDuDernierCacheDans("/sys/devices/system/cpu/cpu0/cache");
    return octets;
}
