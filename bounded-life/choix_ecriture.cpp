// The timing of the two ways a generation writes back, and the choice between them. A way is
// timed only on a generation that follows two of its own kind, since the first generations
// after a switch pay for the caches as the other way left them (measured: two, on a loaded
// machine); and it is judged by the mean of its last few timed generations, whose costs vary by
// a third from one to the next on a machine whose other cores load the memory.
#include "choix_ecriture.h"

#include <algorithm>

namespace {

// The mean of the last timed costs of a way, or a negative value while it has none.
double cout(const ChoixDEcriture& choix, bool enFlux) {
    const int facon = enFlux ? 1 : 0, timees = choix.timees[facon];
    if (timees == 0)
        return -1.0;
    double somme = 0;
    for (int i = generationsJugees - timees; i < generationsJugees; ++i)
        somme += choix.couts[facon][i];
    return somme / timees;
}

bool fluxPlusRapide(const ChoixDEcriture& choix) {
    const double parLeCache = cout(choix, false), enFlux = cout(choix, true);
    return enFlux >= 0 && parLeCache >= 0 && enFlux < parLeCache;
}

} // namespace

bool ecritEnFlux(ChoixDEcriture& choix, std::size_t octets) {
    if (octets < plusPetiteGrilleMesuree)
        return false;
    if (octets != choix.octets)
        choix = ChoixDEcriture{octets};
    // The first generations time the caches, as many after them streaming.
    if (choix.essaiRestant == 0 && (choix.generations == generationsParEssai ||
                                    choix.depuisLEssai >= nanosecondesEntreDeuxEssais)) {
        choix.essaiRestant = generationsParEssai;
        choix.depuisLEssai = 0;
    }
    return choix.favoriteEnFlux != (choix.essaiRestant > 0);
}

void noteGeneration(ChoixDEcriture& choix, bool enFlux, std::int64_t nanosecondes,
                    std::uint64_t motsEcrits) {
    choix.memeFacon =
        choix.generations > 0 && enFlux == choix.precedenteEnFlux ? choix.memeFacon + 1 : 0;
    if (choix.memeFacon >= 2 && motsEcrits > 0) {
        const int facon = enFlux ? 1 : 0;
        double* derniers = choix.couts[facon];
        std::copy(derniers + 1, derniers + generationsJugees, derniers);
        derniers[generationsJugees - 1] =
            static_cast<double>(nanosecondes) / static_cast<double>(motsEcrits);
        choix.timees[facon] = std::min(choix.timees[facon] + 1, generationsJugees);
    }
    if (choix.essaiRestant > 0 && --choix.essaiRestant == 0)
        choix.favoriteEnFlux = fluxPlusRapide(choix);
    else if (choix.essaiRestant == 0)
        choix.depuisLEssai += nanosecondes;
    choix.precedenteEnFlux = enFlux;
    ++choix.generations;
}
