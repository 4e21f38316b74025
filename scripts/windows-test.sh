#!/usr/bin/env bash
# The Windows stage of the tests: cross-builds the tree (dependencies cached), runs the test
# programs of the platform, foundation, core, graphics and app layers under Wine, runs the game
# headless under Wine for a few hundred frames and compares its screenshots with the Linux
# build's of the same run, then plays it in a window under Xvfb (scripts/windows-window-test.sh).
# Expects the Linux release build (build/release) to be built, as scripts/test.sh does first.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
jobs=${JOBS:-2}
start=$(date +%s)

scripts/windows-build.sh
export WINEPREFIX=$root/build/windows-deps/wine WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="

echo "== Windows tests under Wine =="
# Each run's registry keys live under one key of the build's Wine prefix; drop the last run's.
wine reg delete 'HKCU\Software\VantorTests' /f >/dev/null 2>&1 || true
ctest --preset windows -j "$jobs"

echo "== Windows game run under Wine against the Linux run =="
frames=300
shots=100,299
run_game() {  # <folder> <program> [launcher...]
  local folder=$1 program=$2
  shift 2
  rm -f "$folder"/wincheck*.tga
  # The basic (software) renderer on both: Wine without a display offers no accelerated one,
  # and the accelerated renderer's pictures differ from the basic one's in colour precision.
  (cd "$folder" && SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy "$@" "$program" --demo \
    --fixed-clock --seed 2026 --frames $frames --renderer basic --shot-prefix wincheck \
    --shot-at $shots)
}
cmake --build --preset release -j "$jobs" --target Skyrend >/dev/null
run_game build/release/bin ./Skyrend >/dev/null
run_game build/windows/bin ./Skyrend.exe wine >/dev/null
for frame in ${shots//,/ }; do
  linux=build/release/bin/wincheck$frame.tga
  windows=build/windows/bin/wincheck$frame.tga
  if ! cmp -s "$linux" "$windows"; then
    echo "The Windows screenshot of frame $frame differs from the Linux one:" >&2
    echo "  $windows against $linux" >&2
    exit 1
  fi
done
echo "Screenshots of frames $shots are identical."

scripts/windows-window-test.sh
echo "Windows stage passed in $(($(date +%s) - start)) s."
