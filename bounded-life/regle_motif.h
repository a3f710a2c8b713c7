// The rule a pattern file names, in every spelling that people and programs write: whether it
// is Conway's, read as it stands or through LifeHistory's marks, or which other kind of
// automaton the file was drawn for, so that its refusal can say what the file is. Only the name
// is judged here, without the surface that may follow it after a colon, and nothing here writes
// a message.
#pragma once

#include <cstdint>
#include <string_view>

enum class GenreRegle {
    // Birth on 3 and survival on 2 or 3, however it is written: `B3/S23`, `b3s23`, `S23/B3`,
    // `23/3` (survival first), `Life`, and `23/3/2`, the Generations spelling with two states.
    Conway,
    // Conway's rule with marks for history and boundaries: states 0 to 6, odd ones live.
    LifeHistory,
    // Generations: past two states, a dying cell goes through more states before it is dead.
    Generations,
    // Larger than Life (`R2,C0,M1,S…`): rules over neighbourhoods of any range, written in a
    // notation of their own; its range-1 spelling of Conway's rule is not looked for.
    LargerThanLife,
    WireWorld,
    // Any other rule: another birth and survival list, a named rule, or text that is no rule.
    Autre,
};

struct RegleNommee {
    GenreRegle genre = GenreRegle::Autre;
    std::int32_t etats = 2; // for Generations, the number of states
};

RegleNommee regleNommee(std::string_view nom);
