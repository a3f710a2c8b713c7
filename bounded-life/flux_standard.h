// The standard streams as the program finds them: a launcher or a script may start it with
// some of them closed. SDL's side of start-up knows nothing of this; the core neither.
#pragma once

// Opens /dev/null on each of descriptors 0-2 that is closed, so that no later file (the X
// connection, say) takes its number and receives the trace.
void ouvreFluxFermes();
