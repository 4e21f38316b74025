#!/usr/bin/env bash
# Prepares the Windows cross build: installs Debian's MinGW-w64 compilers and Wine, then builds
# SDL2, SDL2_mixer (WAV, OGG through its bundled stb_vorbis) and GoogleTest + gmock for 64-bit
# Windows from Debian's own source packages, of the same versions as the installed Linux
# packages. Nothing is downloaded from anywhere but the Debian archive.
# The results go to build/windows-deps/prefix (or $VANTOR_WINDOWS_DEPS); each library is built
# once and skipped afterwards while its version is unchanged. Also prepares the Wine prefix the
# tests use (build/windows-deps/wine).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
deps=${VANTOR_WINDOWS_DEPS_DIR:-$root/build/windows-deps}
prefix=$deps/prefix
jobs=${JOBS:-2}

. scripts/packages.sh
install_missing g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 \
  wine wine64 dpkg-dev cmake make pkg-config xvfb xauth xdotool zip ccache \
  libsdl2-dev libsdl2-mixer-dev libgtest-dev libgmock-dev

version_of() { dpkg-query -W -f='${Version}' "$1"; }
declare -A source_of=([libsdl2-dev]=libsdl2 [libsdl2-mixer-dev]=libsdl2-mixer [libgtest-dev]=googletest)

# Debian's source packages must be reachable once; adds the deb-src entry when missing.
sources_ready=no
prepare_sources() {
  [ "$sources_ready" = yes ] && return
  if ! grep -rqsE '^(Types:.*deb-src|deb-src )' /etc/apt/sources.list /etc/apt/sources.list.d/; then
    echo "Adding a deb-src entry for bookworm"
    $apt_sudo tee /etc/apt/sources.list.d/skyrend-deb-src.sources >/dev/null <<'SRC'
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: bookworm bookworm-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
SRC
    APT_UPDATED=no
  fi
  [ "$APT_UPDATED" = no ] && apt_get update -qq
  APT_UPDATED=yes
  sources_ready=yes
}

# Unpacks the source package of the installed binary package's version under $deps/src and
# sets $src to its folder.
fetch_source() {
  local binary=$1 source=${source_of[$1]} version
  version=$(version_of "$binary")
  local upstream=${version%-*}
  upstream=${upstream#*:}
  src=$deps/src/${source}-${upstream}
  [ -d "$src" ] && return
  prepare_sources
  mkdir -p "$deps/src"
  (cd "$deps/src" && apt-get source -qq "${source}=${version}")
  [ -d "$src" ] || { echo "apt-get source ${source}=${version} gave no $src" >&2; exit 1; }
}

cross_cmake() {
  local src=$1 build=$2
  shift 2
  cmake -S "$src" -B "$build" -G "Unix Makefiles" \
    -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" \
    -DVANTOR_WINDOWS_DEPS="$prefix" \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache \
    -DCMAKE_SHARED_LINKER_FLAGS="-static-libgcc" "$@" >/dev/null
  cmake --build "$build" -j "$jobs" >/dev/null
  cmake --install "$build" >/dev/null
}

# build <binary package> <cmake options...>
build() {
  local binary=$1
  shift
  local version stamp
  version=$(version_of "$binary")
  stamp=$prefix/.built_${source_of[$binary]}_${version}
  if [ -f "$stamp" ]; then
    return
  fi
  fetch_source "$binary"
  echo "Building ${source_of[$binary]} $version for Windows"
  rm -rf "$deps/build/${source_of[$binary]}"
  cross_cmake "$src" "$deps/build/${source_of[$binary]}" "$@"
  touch "$stamp"
}

mkdir -p "$prefix"
export CCACHE_DIR=${CCACHE_DIR:-$root/build/.ccache} CCACHE_BASEDIR=${CCACHE_BASEDIR:-$root}

build libsdl2-dev -DSDL_SHARED=ON -DSDL_STATIC=OFF -DSDL_TEST=OFF -DSDL2_DISABLE_SDL2MAIN=OFF
# Our programs have their own main and are console programs (their messages go to stderr):
# no SDL_main renaming, no SDL2main, no -mwindows.
sed -i -e 's/-Dmain=SDL_main/-DSDL_MAIN_HANDLED/' -e 's/-lmingw32 -mwindows -lSDL2main //g' \
  "$prefix/lib/pkgconfig/sdl2.pc"
build libsdl2-mixer-dev -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_DEPS_SHARED=OFF \
  -DSDL2MIXER_WAVE=ON -DSDL2MIXER_VORBIS=STB -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_FLAC=OFF \
  -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_MP3=OFF -DSDL2MIXER_CMD=OFF \
  -DBUILD_SHARED_LIBS=ON
build libgtest-dev -DBUILD_GMOCK=ON -DINSTALL_GTEST=ON -Dgtest_disable_pthreads=OFF \
  -DBUILD_SHARED_LIBS=OFF

# A Wine prefix of our own, created once; without Mono and Gecko (no prompts, nothing fetched).
export WINEPREFIX=${WINEPREFIX:-$deps/wine} WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  echo "Creating the Wine prefix $WINEPREFIX"
  wineboot --init >/dev/null 2>&1 || true
  wineserver -w || true
fi
echo "Windows dependencies ready in $prefix"
