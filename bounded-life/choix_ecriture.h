// How a generation of the bit copy writes its changes back into a grid of a megabyte or more:
// through the caches, or streamed to memory past them. Through the caches is faster while the
// grid stays in the share of the last-level cache it gets from one generation to the next;
// beyond that each line written is first read from memory, and streaming it costs less. That
// share depends on what the machine's other cores are doing, so no size fixed in advance can
// tell: the two ways are timed in turn on the generations themselves, and the faster is kept,
// tried against the other again every so often. The way kept changes only at the end of a
// trial, when both have just been timed: a cost timed a while ago, under another load, decides
// nothing. While other cores stream memory, the generations through the caches that follow
// streaming cost two to three times their settled cost for several generations, and one
// generation's cost varies by a third to a half from the next: so the caches are timed only once
// they have settled, each way is judged by a median, and the way kept is left only for one
// clearly cheaper. The caches are timed first, after the grid is packed, so that the first choice
// never times them just after streaming has emptied them. A grid larger than the whole
// last-level cache is the exception: no load of the other cores lets the caches hold it from one
// generation to the next, so it streams from the start, and the caches are tried only a second
// later, as any trial, where they win only if a generation writes back a small part of the grid;
// trying them first would cost a dozen generations at up to twice the cost of streaming on every
// grid of that size. Only x86-64 has streamed stores, so only there is the choice built.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// A way is judged by the median cost of its last few timed generations: on a machine whose
// other cores load the memory one generation costs a third to a half more than the next, and a
// mean of a few follows the slowest of them.
inline constexpr int generationsJugees = 6;

// What is known of the two ways for one grid size: the costs of the last generations timed each
// way, in nanoseconds per word of 64 cells written back, the oldest first.
struct ChoixDEcriture {
    std::size_t octets = 0;
    double couts[2][generationsJugees] = {}; // [0] through the caches, [1] streamed
    int timees[2] = {0, 0};                  // how many of them are known
    bool precedenteEnFlux = false;
    int memeFacon = 0; // generations in a row written the way of the last one
    std::uint64_t generations = 0;
    bool plusGrandeQueLeCache = false; // than the whole last-level cache: streamed first
    bool favoriteEnFlux = false;       // the way kept between trials
    int essaiRestant = 0;              // generations still to run the other way
    std::int64_t depuisLEssai = 0;     // nanoseconds spent since the last trial
};

// Smaller grids stay in a core's own caches whatever the other cores do: always written through
// them, and never timed.
inline constexpr std::size_t plusPetiteGrilleMesuree = std::size_t{1} << 20;

// How many generations after a switch go untimed, as they pay for the caches as the other way
// left them: streaming settles after two; the caches, once streaming has emptied them of the
// grid, take up to ten on a machine whose other cores stream memory (measured at 8 MiB), the
// grid winning its share back a little more each generation, and after six the median of the
// six timed next is near the settled cost.
inline constexpr int nonTimeesEnFlux = 2;
inline constexpr int nonTimeesParLeCache = 6;

// The caches are first run for their untimed generations and the judged ones, then streaming
// for its own (a grid larger than the last-level cache only streams); after this much time spent
// on generations of the way kept, the other way is run as many again, so that a change in the
// machine's load is seen, at a cost of a few generations in a second.
inline constexpr std::int64_t nanosecondesEntreDeuxEssais = 1'000'000'000;

// After the first trial of a grid the caches may hold, and at every trial of a larger one, the
// other way replaces the one kept only when it costs at least this much less: closer than that
// the two differ by less than the timings' noise, and keeping the way kept costs at most that
// much.
inline constexpr double ecartPourChanger = 0.05;

// Whether the next generation of a grid of `octets` bytes streams its stores, on a machine whose
// last-level cache holds `dernierCache` bytes (0 when unknown: then every grid is timed through
// the caches first).
bool ecritEnFlux(ChoixDEcriture& choix, std::size_t octets, std::size_t dernierCache);

// The size of the last-level cache of the processor the program runs on, as Linux describes it
// (in /sys/devices/system/cpu/cpu0/cache), read once; 0 when it cannot be read. The C library's
// own figure is not used: it can be many times too large (320 MiB for the 32 MiB cache of an
// AMD EPYC under a hypervisor).
std::size_t octetsDuDernierCache();

// The same read from a folder laid out as that one, whose index*/level and index*/size files
// describe each cache; 0 when none can be read.
std::size_t octetsDuDernierCacheDans(const std::string& dossier);

// A cache size as those files write it ("32768K", "8M", "512"), in bytes; 0 when it is not one.
std::size_t octetsDeTaille(const std::string& texte);

// What that generation cost: how long it took and how many words it wrote back.
void noteGeneration(ChoixDEcriture& choix, bool enFlux, std::int64_t nanosecondes,
                    std::uint64_t motsEcrits);
