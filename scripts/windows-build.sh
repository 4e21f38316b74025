#!/usr/bin/env bash
# Builds the Windows version of Skyrend in one command: the Windows dependencies (once, cached
# in build/windows-deps), the native asset tools the build runs, then the cross build and its
# zip. The result: build/windows/bin (Skyrend.exe, plug-ins, SDL DLLs, data) and
# build/windows/Skyrend-<version>-windows-x64.zip.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=${JOBS:-2}
export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$PWD} CCACHE_NOHASHDIR=1
export CMAKE_CXX_COMPILER_LAUNCHER=ccache CMAKE_C_COMPILER_LAUNCHER=ccache

scripts/windows-deps.sh
echo "== native asset tools =="
cmake --preset release >/dev/null
cmake --build --preset release -j "$jobs" --target pixelart sfxsynth rescomp wadpack
echo "== Windows cross build =="
cmake --preset windows >/dev/null
cmake --build --preset windows -j "$jobs"
cmake --build --preset windows --target windows_zip
echo "Windows build: build/windows/bin/Skyrend.exe; zip: $(ls build/windows/Skyrend-*-windows-x64.zip)"
