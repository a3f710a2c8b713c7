// Where the example patterns are, found from the running program, so that --help names the
// folder that holds them whatever prefix the program was installed into.
#pragma once

#include <string>

// The examples' folder beside the running program as an install (or the build tree) lays it
// out; where the program no longer stands in such a tree, the one of the prefix it was built
// for.
std::string dossierDesExemples();
