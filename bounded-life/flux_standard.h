// The standard streams as the program finds them and as they go: a launcher or a script may
// start it with some of them closed, and the reader of the trace may go away (`| head -1`).
// The session goes on either way.
#pragma once

// Opens /dev/null on each of descriptors 0-2 that is closed, so that no later file (the X
// connection, say) takes its number and receives the trace.
void ouvreFluxFermes();

// A reader that goes away ends the trace, not the session: a write to its pipe then fails
// instead of killing the program.
void ignoreLecteurParti();

// Once the trace could not be written (its reader gone, its disk full), the rest of it goes to
// /dev/null instead of failing line after line.
void abandonneTraceEnEchec();
