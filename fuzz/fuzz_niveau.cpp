// libFuzzer target for the level loader: every input is a side expected by the caller, a world
// side before loading and the bytes of a level file. Any broken promise aborts, and the
// sanitizers it is built with stop on any overflow, undefined behaviour or leak.
#include "verifie_niveau.h"

#include <sanitizer/common_interface_defs.h>

#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

// The loader traces every number it reads on standard output; thrown away, the fuzzer runs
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
    const std::string echec = fuzz::verifieChargement({data, size});
    if (!echec.empty()) {
        // libFuzzer may have closed standard error; the sanitizers' report channel stays open.
        __sanitizer_report_error_summary(("level loader: " + echec).c_str());
        std::abort();
    }
    return 0;
}
