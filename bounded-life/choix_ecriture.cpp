// The timing of the two ways a generation writes back, and the choice between them. A way is
// timed only on a generation that follows one of its own kind, since the first generation after
// a switch pays for the caches as the other way left them.
#include "choix_ecriture.h"

namespace {

bool fluxPlusRapide(const ChoixDEcriture& choix) {
    return choix.cout[1] >= 0 && (choix.cout[0] < 0 || choix.cout[1] < choix.cout[0]);
}

} // namespace

bool ecritEnFlux(ChoixDEcriture& choix, std::size_t octets) {
    if (octets < plusPetiteGrilleMesuree)
        return false;
    if (octets != choix.octets)
        choix = ChoixDEcriture{octets};
    // The first two generations time the caches, the next two streaming, and so on every period.
    const std::uint64_t rang = choix.generations % generationsParMesure;
    const bool essai = rang == 2 || rang == 3;
    return fluxPlusRapide(choix) != essai;
}

void noteGeneration(ChoixDEcriture& choix, bool enFlux, std::int64_t nanosecondes,
                    std::uint64_t motsEcrits) {
    if (choix.generations > 0 && enFlux == choix.precedenteEnFlux && motsEcrits > 0)
        choix.cout[enFlux ? 1 : 0] =
            static_cast<double>(nanosecondes) / static_cast<double>(motsEcrits);
    choix.precedenteEnFlux = enFlux;
    ++choix.generations;
}
