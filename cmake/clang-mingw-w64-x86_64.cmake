# Cross-compiles for 64-bit Windows with Debian's clang, for the same target and with the same C++ library as
# the mingw-w64 GCC build: GCC 12's libstdc++ headers and libraries (posix threads) and mingw-w64's headers, linked
# by LLD. Binutils' linker takes these objects too, but prints some 770 lines "duplicate section ... has different
# size": libstdc++'s GCC objects pad the type information they share with clang's (the name of std::exception takes
# 16 bytes there, 13 in clang's) and mark it as same-size, which binutils checks and LLD does not.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(ORDAXO_TARGET x86_64-w64-mingw32)
set(ORDAXO_GCC_LIBRARY /usr/lib/gcc/${ORDAXO_TARGET}/12-posix)

set(CMAKE_C_COMPILER clang)
set(CMAKE_C_COMPILER_TARGET ${ORDAXO_TARGET})
set(CMAKE_CXX_COMPILER clang++)
set(CMAKE_CXX_COMPILER_TARGET ${ORDAXO_TARGET})
set(CMAKE_RC_COMPILER ${ORDAXO_TARGET}-windres)

string(JOIN " " ORDAXO_LIBSTDCXX_HEADERS
    -isystem ${ORDAXO_GCC_LIBRARY}/include/c++
    -isystem ${ORDAXO_GCC_LIBRARY}/include/c++/${ORDAXO_TARGET}
    -isystem ${ORDAXO_GCC_LIBRARY}/include/c++/backward)
set(CMAKE_C_FLAGS_INIT "-pthread")
set(CMAKE_CXX_FLAGS_INIT "-pthread ${ORDAXO_LIBSTDCXX_HEADERS}")
set(CMAKE_EXE_LINKER_FLAGS_INIT "-pthread -fuse-ld=lld -L${ORDAXO_GCC_LIBRARY}")

set(CMAKE_FIND_ROOT_PATH /usr/${ORDAXO_TARGET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)

# Test executables run under Wine in a private prefix inside the build folder.
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/wine-run.sh)
