// Standard streams closed at start-up.
#include "flux_standard.h"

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
