// libFuzzer target for the command line's reading of a named file: every input is a file, read
// as `bounded-life FILE` or `bounded-life SIDE FILE` reads it (classified, then parsed as a
// level or as a pattern in any of its formats) and loaded into the world. Any broken promise
// aborts, and the sanitizers it is built with stop on any overflow, undefined behaviour or leak.
#include "verifie_fichier_nomme.h"

#include <sanitizer/common_interface_defs.h>

#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

// The loaded line and the level's trace go to standard output; thrown away, the fuzzer runs
// several times faster.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    const int poubelle = open("/dev/null", O_WRONLY);
    if (poubelle >= 0) {
        dup2(poubelle, STDOUT_FILENO);
        close(poubelle);
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string echec = fuzz::verifieFichierNomme({data, size});
    if (!echec.empty()) {
        // libFuzzer may have closed standard error; the sanitizers' report channel stays open.
        __sanitizer_report_error_summary(("named file: " + echec).c_str());
        std::abort();
    }
    return 0;
}
