# What the toolchain files beside this one share: each sets GOL_TRIPLET (Debian's name of the
# cross compiler, e.g. aarch64-linux-gnu), GOL_QEMU (the emulator of that processor, e.g.
# qemu-aarch64) and CMAKE_SYSTEM_PROCESSOR, then includes this file.
#
# The programs built run under the emulator with the target's C and C++ libraries from the cross
# compiler's sysroot (/usr/TRIPLET). `-L` makes the emulator load the sysroot's ld.so, but that
# ld.so still reads the machine's own /etc/ld.so.cache, which on a machine with the target's
# multiarch C library installed (libc6:arm64, say) names /lib/TRIPLET/libc.so.6: a libc of
# another build than the ld.so, under which fork() crashes. LD_LIBRARY_PATH is searched before
# that cache, so the sysroot's libraries are the ones loaded whatever else is installed.
#
# Debian and Ubuntu name the emulator qemu-ARCH-static (qemu-user-static); openSUSE names it
# qemu-ARCH (qemu-linux-user): the first found is used.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_C_COMPILER ${GOL_TRIPLET}-gcc)
set(CMAKE_CXX_COMPILER ${GOL_TRIPLET}-g++)
set(GOL_SYSROOT /usr/${GOL_TRIPLET})
find_program(GOL_EMULATOR NAMES ${GOL_QEMU}-static ${GOL_QEMU} NO_CMAKE_FIND_ROOT_PATH)
if(NOT GOL_EMULATOR)
  message(FATAL_ERROR "Neither ${GOL_QEMU}-static nor ${GOL_QEMU} was found to run the "
                      "${CMAKE_SYSTEM_PROCESSOR} build: install qemu-user-static "
                      "(openSUSE: qemu-linux-user).")
endif()
set(CMAKE_CROSSCOMPILING_EMULATOR ${GOL_EMULATOR} -L ${GOL_SYSROOT} -E
                                  LD_LIBRARY_PATH=${GOL_SYSROOT}/lib)
# The sysroot first; then the machine's root, where Debian's multiarch packages of the target
# (libsdl2-dev:arm64, say) keep their CMake packages under /usr/lib/TRIPLET/cmake.
set(CMAKE_FIND_ROOT_PATH ${GOL_SYSROOT} /)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
