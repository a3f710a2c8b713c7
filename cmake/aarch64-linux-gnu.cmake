# Cross-compiling for 64-bit ARM Linux with Debian's g++-aarch64-linux-gnu, run under
# qemu-aarch64-static: `cmake -DCMAKE_TOOLCHAIN_FILE=cmake/aarch64-linux-gnu.cmake
# -DGOL_CORES_ONLY=ON`, as ./test does, builds the cores and their tests, which ctest then runs
# through the emulator. With Debian's arm64 SDL packages installed through multiarch, the whole
# programs build too (scripts/arm64-end-to-end does that in a throwaway root).
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(GOL_TRIPLET aarch64-linux-gnu)
set(GOL_QEMU qemu-aarch64)
include(${CMAKE_CURRENT_LIST_DIR}/linux-gnu-cross.cmake)
