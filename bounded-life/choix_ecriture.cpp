// The timing of the two ways a generation writes back, and the choice between them. A way is
// timed only on a generation that follows a few of its own kind, since the first generations
// after a switch pay for the caches as the other way left them; and it is judged by the median
// of its last few timed generations, which a generation slowed by another core's burst of
// memory traffic does not move.
#include "choix_ecriture.h"

#include <algorithm>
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
        choix.generations <
        static_cast<std::uint64_t>(generationsDUnEssai(true) + generationsDUnEssai(false));
    const double seuil = premierEssai ? favorite : favorite * (1 - ecartPourChanger);
    return autre < seuil ? !choix.favoriteEnFlux : choix.favoriteEnFlux;
}

} // namespace

bool ecritEnFlux(ChoixDEcriture& choix, std::size_t octets) {
    if (octets < plusPetiteGrilleMesuree)
        return false;
    if (octets != choix.octets)
        choix = ChoixDEcriture{octets};
    // The first generations go through the caches, the ones after them stream.
    const bool debutDuPremierEssai =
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
