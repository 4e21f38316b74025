#!/usr/bin/env bash
# The soak: the game played by the demo pilot on the fixed clock for one simulated hour, looking
# for leaks, errors and memory growth, then the renderer and the window mode switched back and
# forth under Xvfb. Not part of the test command; it takes long.
#
#   scripts/soak.sh [frames (default 72000)]
#
#   1. sanitizer build (ASan, UBSan, leak checking): fails on any report or a non-zero exit;
#   2. release build, on the basic and on the accelerated renderer: the resident memory every
#      5,000 frames (sampled when the screenshot of that frame appears); fails when it grows by
#      more than 2 MB after the first sample;
#   3. sanitizer build under Xvfb: 100 renderer switches (console "SwitchRenderer") and 100
#      full-screen toggles (Alt+Return, each seen to change the window's size) in one run, then
#      "quit"; fails on a crash, a report, or a switch or toggle that did not happen.
#      Skipped, with a note, when xvfb-run or xdotool is missing.
# SOAK_SKIP may list parts to leave out ("xvfb", "sanitize", "release").
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
frames=${1:-72000}
case $frames in '' | *[!0-9]*)
  echo "soak.sh: the frame count must be a number, not '$frames'" >&2
  exit 2
  ;;
esac
skip=${SOAK_SKIP:-}
every=5000
# The memory check compares samples after the first, so it needs two at least.
if [ "$frames" -le $((2 * every)) ]; then
  echo "soak.sh: give more than $((2 * every)) frames, so memory is sampled at least twice" >&2
  exit 2
fi
limit_kb=2048
out=$root/build/soak
mkdir -p "$out"
failed=0

wanted() { [[ " $skip " != *" $1 "* ]]; }

build() {
  cmake --preset "$1" >/dev/null
  cmake --build --preset "$1" -j "$(nproc)"
}

# check <what> <exit code> <log>: a run fails on a non-zero exit or any sanitizer report.
check() {
  local report
  report=$(grep -E "ERROR: (Address|Leak|Undefined)Sanitizer|runtime error:|SUMMARY: " "$3" || true)
  echo "exit code $2; log: $3"
  if [ "$2" != 0 ] || [ -n "$report" ]; then
    echo "$report"
    echo "FAILED: the $1 crashed or reported an error or a leak" >&2
    failed=1
  fi
}

export SDL_AUDIODRIVER=dummy
# Settings of the soak's own, fresh each time: the runs neither read nor change the player's.
rm -rf "$out/config"
export XDG_CONFIG_HOME=$out/config
export ASAN_OPTIONS=detect_leaks=1:halt_on_error=1:abort_on_error=0
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
export LSAN_OPTIONS=suppressions=$root/scripts/lsan.supp

if wanted sanitize; then
  build sanitize
  echo "== sanitizer build, $frames frames =="
  log=$out/sanitize.log
  start=$(date +%s)
  code=0
  (cd build/sanitize/bin && SDL_VIDEODRIVER=offscreen ./Skyrend --demo --seed 2026 --fixed-clock \
    --frames "$frames" --report) >"$log" 2>&1 || code=$?
  echo "$frames frames in $(($(date +%s) - start)) s"
  check "sanitizer run" "$code" "$log"
fi

# memory_run <renderer>: the release game on that renderer, its resident memory sampled when the
# screenshot of every 5,000th frame appears; fails when it grows by more than 2 MB after the
# first sample.
memory_run() {
  local renderer=$1 bin=$root/build/release/bin log=$out/release-$1.log
  local shots pid first='' peak=0 rss code=0
  shots=$(seq -s, "$every" "$every" $((frames - 1)))
  echo "== release build, $renderer renderer, $frames frames, resident memory every $every frames =="
  rm -f "$bin"/soak*.tga
  (cd "$bin" && SDL_VIDEODRIVER=offscreen exec ./Skyrend --demo --seed 2026 --fixed-clock \
    --renderer "$renderer" --frames "$frames" --report --shot-prefix soak --shot-at "$shots") \
    >"$log" 2>&1 &
  pid=$!
  for frame in ${shots//,/ }; do
    while [ ! -f "$bin/soak$frame.tga" ] && kill -0 "$pid" 2>/dev/null; do
      sleep 0.2
    done
    rss=$(awk '/^VmRSS:/ {print $2}' "/proc/$pid/status" 2>/dev/null || true)
    [ -n "$rss" ] || break
    first=${first:-$rss}
    peak=$((rss > peak ? rss : peak))
    printf 'frame %6d  resident %7d kB  (%+d kB)\n' "$frame" "$rss" $((rss - first))
  done
  wait "$pid" || code=$?
  rm -f "$bin"/soak*.tga
  echo "exit code $code; growth after frame $every: $((peak - ${first:-0})) kB (limit $limit_kb kB)"
  if [ "$code" != 0 ] || [ -z "$first" ] || [ $((peak - first)) -gt "$limit_kb" ]; then
    echo "FAILED: the release run on the $renderer renderer ended badly or its memory grew (log: $log)" >&2
    failed=1
  fi
}

if wanted release; then
  build release
  memory_run basic
  # Without a GPU the accelerated renderer runs on Mesa's software rasteriser, whose worker
  # threads keep more scene memory the more they race the main thread (0.25 to 10 MB in six
  # hour-long runs, in steps, then flat). In the calling thread every allocation the game
  # causes still happens and only the race is gone: flat to the kilobyte, like the basic
  # renderer. Hardware drivers ignore the variable.
  LP_NUM_THREADS=0 memory_run accelerated
fi

if wanted xvfb; then
  if ! command -v xvfb-run >/dev/null || ! command -v xdotool >/dev/null; then
    echo "== Xvfb part skipped: xvfb-run or xdotool is not installed =="
  else
    build sanitize
    echo "== sanitizer build under Xvfb: 100 renderer switches, 100 full-screen toggles =="
    log=$out/xvfb.log
    code=0
    # The loader's log of opened libraries shows that the switches really happened.
    rm -f "$out"/xvfb-loads.*
    xvfb-run -a -s "-screen 0 1024x768x24" env SDL_VIDEODRIVER=x11 LD_DEBUG=files LD_DEBUG_OUTPUT="$out/xvfb-loads" sh -c '
      cd build/sanitize/bin
      ./Skyrend --demo --seed 2026 --fixed-clock --frames 100000000 &
      game=$!
      window=$(xdotool search --sync --name "^Skyrend$" | head -1)
      xdotool windowfocus --sync "$window"
      # Keys can get lost on a busy machine: each switch waits for its library and is typed
      # again, up to three times, when it does not come.
      switched() { cat "$LD_DEBUG_OUTPUT".* 2>/dev/null | grep -cE "calling init: .*gfx(main|basic)\.so"; }
      want=1
      for i in $(seq 50); do
        for renderer in gfxbasic.dll gfxmain.dll; do
          want=$((want + 1))
          for try in 1 2 3; do
            xdotool key --delay 20 F11
            xdotool type --delay 5 "SwitchRenderer $renderer"
            xdotool key --delay 20 Return F11
            for wait in $(seq 25); do
              [ "$(switched)" -ge "$want" ] && break
              sleep 0.2
            done
            [ "$(switched)" -ge "$want" ] && break
          done
        done
      done
      # Each toggle counts once the window has the size of the other mode (the screen is
      # 1024 x 768, the window 640 x 480).
      size() { xdotool getwindowgeometry "$window" | sed -n "s/.*Geometry: //p"; }
      toggled=0
      for i in $(seq 100); do
        before=$(size)
        xdotool key --window "$window" alt+Return
        for wait in $(seq 25); do
          [ "$(size)" != "$before" ] && break
          sleep 0.2
        done
        [ "$(size)" != "$before" ] && toggled=$((toggled + 1))
      done
      echo "full-screen toggles seen: $toggled"
      xdotool key --delay 20 F11
      xdotool type --delay 5 quit
      xdotool key Return
      wait $game
    ' >"$log" 2>&1 || code=$?
    check "Xvfb run" "$code" "$log"
    loads=$(cat "$out"/xvfb-loads.* 2>/dev/null | grep -cE "calling init: .*gfx(main|basic)\.so" || true)
    echo "renderer libraries initialised: $loads (100 switches and the first load expected)"
    if [ "$loads" -lt 101 ]; then
      echo "FAILED: the renderer was not switched 100 times" >&2
      failed=1
    fi
    toggles=$(sed -n 's/^full-screen toggles seen: //p' "$log")
    echo "full-screen toggles that took effect: ${toggles:-0} of 100"
    if [ "${toggles:-0}" -lt 100 ]; then
      echo "FAILED: not every full-screen toggle took effect" >&2
      failed=1
    fi
  fi
fi

if [ "$failed" != 0 ]; then
  exit 1
fi
echo "Soak passed."
