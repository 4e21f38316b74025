#!/usr/bin/env bash
# The Windows game in a real window under Wine and Xvfb: the window opens, fire (Space) starts
# a game, Escape goes back to the title and Escape again quits with exit code 0.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
export WINEPREFIX=${WINEPREFIX:-$root/build/windows-deps/wine} WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
bin=$root/build/windows/bin
[ -x "$bin/Skyrend.exe" ] || { echo "no Windows build in $bin (scripts/windows-build.sh)" >&2; exit 1; }
if [ -z "${VANTOR_UNDER_XVFB:-}" ]; then
  exec env VANTOR_UNDER_XVFB=1 xvfb-run -a -s "-screen 0 1024x768x24" "$0" "$@"
fi

# Wine's desktop belongs to the first process of a session: one started without a display (the
# headless runs before) would leave this one without windows. A new session for the X server.
wineserver -k 2>/dev/null || true
wineserver -w 2>/dev/null || true

out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
(cd "$bin" && SDL_AUDIODRIVER=dummy exec wine ./Skyrend.exe >"$out/stdout" 2>"$out/stderr") &
game=$!

window=""
for _ in $(seq 1 120); do
  window=$(xdotool search --name '^Skyrend' 2>/dev/null | head -n1 || true)
  [ -n "$window" ] && break
  sleep 0.5
done
if [ -z "$window" ]; then
  echo "The Windows game opened no window under Wine." >&2
  kill "$game" 2>/dev/null || true
  cat "$out/stderr" >&2
  exit 1
fi
echo "Window $window: $(xdotool getwindowname "$window")"
sleep 2
xdotool windowactivate --sync "$window" 2>/dev/null || xdotool windowfocus "$window" || true
key() {
  xdotool keydown --window "$window" "$1"
  sleep 0.2
  xdotool keyup --window "$window" "$1"
  sleep 1
}
shots=${VANTOR_WINDOW_SHOTS:-$out}
mkdir -p "$shots"
import -window "$window" "$shots/title.png"
key space   # fire starts a game
sleep 1
import -window "$window" "$shots/game.png"
# The title and the game look different (the title has no score line, the game no title text).
changed=$(compare -metric AE "$shots/title.png" "$shots/game.png" null: 2>&1 || true)
if [ "${changed%% *}" = "0" ]; then
  echo "Fire did not start a game: the window shows the same picture as before." >&2
  kill "$game" 2>/dev/null || true
  exit 1
fi
echo "Fire changed $changed pixels of the window."
key Escape  # back to the title
key Escape  # quits
code=0
for _ in $(seq 1 60); do
  kill -0 "$game" 2>/dev/null || break
  sleep 0.5
done
if kill -0 "$game" 2>/dev/null; then
  echo "The Windows game did not quit on Escape." >&2
  kill "$game" || true
  exit 1
fi
wait "$game" || code=$?
if [ "$code" -ne 0 ]; then
  echo "The Windows game exited with code $code." >&2
  cat "$out/stderr" >&2
  exit 1
fi
echo "Window test passed: opened, fire started a game, Escape quit with exit code 0."
