# Cross-compiling for 32-bit x86 Linux (i386) with Debian's g++-i686-linux-gnu, run under
# qemu-i386-static, as for aarch64-linux-gnu.cmake: an x86-64 kernel could run the programs
# itself, but only where it was built with 32-bit support and the machine has i386 libraries.
set(CMAKE_SYSTEM_PROCESSOR i686)
set(GOL_TRIPLET i686-linux-gnu)
set(GOL_QEMU qemu-i386)
include(${CMAKE_CURRENT_LIST_DIR}/linux-gnu-cross.cmake)
