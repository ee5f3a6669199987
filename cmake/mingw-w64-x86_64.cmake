# Cross-builds for 64-bit Windows with Debian's MinGW-w64 (the -posix compilers,
# whose C++ runtime has std::thread) and runs what it built under wine:
#   cmake -S . -B build/windows -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake
# Libraries built for Windows (GoogleTest, Qt) are found through
# CMAKE_PREFIX_PATH or CMAKE_FIND_ROOT_PATH, given on the command line.
set(CMAKE_SYSTEM_NAME Windows)
# x86_64 keeps the SSE2/SSSE3/AVX2/AVX-512 conversion kernels in the build.
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(KIRILON_MINGW_TRIPLET x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${KIRILON_MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${KIRILON_MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${KIRILON_MINGW_TRIPLET}-windres)

# The compilers' own runtime (libgcc, libstdc++, winpthread) linked in, so a
# program runs without any DLL beside it.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-static-libgcc -static-libstdc++")

# Headers, libraries and packages only from the target's trees; programs from the host.
list(APPEND CMAKE_FIND_ROOT_PATH /usr/${KIRILON_MINGW_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# CTest and GoogleTest's discovery start the Windows programs through wine.
# Debian's wine64 package puts its loader here; the wine package adds a
# wine64 command on the PATH.
find_program(KIRILON_WINE NAMES wine64 wine PATHS /usr/lib/wine NO_CMAKE_FIND_ROOT_PATH)
if(KIRILON_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${KIRILON_WINE})
endif()
