// Standard streams closed at start-up, and a trace whose reader has gone.
#include "flux_standard.h"

#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

void ouvreFluxFermes() {
    // open gives the lowest free descriptor: while that is 0, 1 or 2, a standard one was closed.
    int fd = open("/dev/null", O_RDWR);
    while (fd >= 0 && fd <= STDERR_FILENO)
        fd = open("/dev/null", O_RDWR);
    if (fd > STDERR_FILENO)
        close(fd);
}

void ignoreLecteurParti() {
    std::signal(SIGPIPE, SIG_IGN);
}

void abandonneTraceEnEchec() {
    if (std::ferror(stdout) == 0)
        return;
    const int nul = open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (nul >= 0) {
        dup2(nul, STDOUT_FILENO);
        close(nul);
    }
    std::clearerr(stdout);
}
