# Cross-compiling for 32-bit ARM Linux with hardware floating point (armhf, as on Raspberry Pi
# OS's 32-bit release) with Debian's g++-arm-linux-gnueabihf, run under qemu-arm-static, as for
# aarch64-linux-gnu.cmake.
set(CMAKE_SYSTEM_PROCESSOR arm)
set(GOL_TRIPLET arm-linux-gnueabihf)
set(GOL_QEMU qemu-arm)
include(${CMAKE_CURRENT_LIST_DIR}/linux-gnu-cross.cmake)
