#!/bin/sh
# Runs the CApp sample on the X server of xvfb-run, takes a picture of its window, resizes it
# with xdotool, takes another and quits it with Escape. Usage: resize.sh <sample> <out-folder>
sample="$1"
out="$2"
SDL_VIDEODRIVER=x11 "$sample" --report >"$out/report.txt" 2>"$out/stderr.txt" &
pid=$!
wid=$(timeout 30 xdotool search --sync --name "CApp sample" | head -n 1)
if [ -z "$wid" ]; then
  kill "$pid" 2>/dev/null
  echo "no window" >&2
  exit 3
fi
sleep 0.5
import -window "$wid" "$out/before.png"
timeout 30 xdotool windowsize --sync "$wid" 400 300
sleep 0.5
import -window "$wid" "$out/after.png"
timeout 30 xdotool windowfocus --sync "$wid" key Escape
wait "$pid"
echo "exit $?" >>"$out/report.txt"
