# Cross compiling for 64-bit Windows with Debian's MinGW-w64 (posix threads) compilers.
# Test programs and the build's own tools (asset builders) run through Wine. The SDL2, SDL2_mixer
# and GoogleTest builds for Windows come from scripts/windows-deps.sh; VANTOR_WINDOWS_DEPS names
# their prefix (default: build/windows-deps/prefix in the source tree).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(triple x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${triple}-gcc-posix)
set(CMAKE_CXX_COMPILER ${triple}-g++-posix)
set(CMAKE_RC_COMPILER ${triple}-windres)

if(NOT VANTOR_WINDOWS_DEPS)
  get_filename_component(VANTOR_WINDOWS_DEPS "${CMAKE_CURRENT_LIST_DIR}/../build/windows-deps/prefix"
                         ABSOLUTE)
endif()
set(VANTOR_WINDOWS_DEPS ${VANTOR_WINDOWS_DEPS} CACHE PATH "Prefix of the Windows SDL2 and GoogleTest builds")

set(CMAKE_FIND_ROOT_PATH /usr/${triple} ${VANTOR_WINDOWS_DEPS})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# pkg-config must only see the Windows builds, never the Linux packages.
set(ENV{PKG_CONFIG_LIBDIR} ${VANTOR_WINDOWS_DEPS}/lib/pkgconfig)
set(ENV{PKG_CONFIG_PATH} "")
set(ENV{PKG_CONFIG_SYSROOT_DIR} "")

# Programs the build runs (tests, tools) go through Wine; WINEDEBUG keeps its noise off the logs.
set(CMAKE_CROSSCOMPILING_EMULATOR env WINEDEBUG=-all wine)

# The C and C++ runtimes are linked statically, so the executable, its plug-ins and the tests
# need no MinGW DLLs beside them. A DLL exports its own code (GNU ld's automatic export), never
# the runtime's, which every module has a copy of.
set(runtime_libs libgcc.a:libgcc_eh.a:libstdc++.a:libwinpthread.a:libmingwex.a:libmingw32.a)
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static-libgcc -static-libstdc++ -static")
set(CMAKE_SHARED_LINKER_FLAGS_INIT
    "-static-libgcc -static-libstdc++ -static -Wl,--exclude-libs,${runtime_libs}")
set(CMAKE_MODULE_LINKER_FLAGS_INIT
    "-static-libgcc -static-libstdc++ -static -Wl,--exclude-libs,${runtime_libs}")
