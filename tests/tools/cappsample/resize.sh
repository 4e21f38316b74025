#!/bin/sh
# Runs the CApp sample on the X server of xvfb-run, takes a picture of its window, resizes it
# with xdotool, takes another and quits it with Escape. Pictures are taken once the sample has
# reported painting all three children. Usage: resize.sh <sample> <out-folder>
sample="$1"
out="$2"
report="$out/report.txt"

# Waits (up to 30 s) until the children have been painted three times after the line $1.
wait_for_paint() {
  tries=0
  while [ "$(awk -v from="$1" '$0 == from {seen = 1; n = 0; next} seen && /^paint / {n++}
             END {print n + 0}' "$report")" -lt 3 ]; do
    tries=$((tries + 1))
    if [ "$tries" -gt 300 ]; then
      echo "no paint after '$1'" >&2
      return 1
    fi
    sleep 0.1
  done
  sleep 0.3
}

SDL_VIDEODRIVER=x11 "$sample" --report >"$report" 2>"$out/stderr.txt" &
pid=$!
wid=$(timeout 30 xdotool search --sync --name "CApp sample" | head -n 1)
if [ -z "$wid" ] || ! wait_for_paint "size 320 240"; then
  kill "$pid" 2>/dev/null
  echo "no window" >&2
  exit 3
fi
import -window "$wid" "$out/before.png"
timeout 30 xdotool windowsize --sync "$wid" 400 300
if ! wait_for_paint "size 400 300"; then
  kill "$pid" 2>/dev/null
  exit 3
fi
import -window "$wid" "$out/after.png"
timeout 30 xdotool windowfocus --sync "$wid" key Escape
wait "$pid"
echo "exit $?" >>"$report"
