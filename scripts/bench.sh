#!/usr/bin/env bash
# Builds the benchmarks (bench preset) and prints one table: every speed and memory ratio the
# project promises, with its goal and whether this run meets it. Not part of the test command.
#
# Each pair runs in one process on one pinned core (BENCH_CORE, default the last core), so
# load on the machine hits both sides alike; figures are medians of BENCH_REPS repetitions
# (default 5, each running BENCH_MIN_TIME seconds, default 0.1) of CPU time. Start-up runs the game and a bare SDL program alternately and
# compares wall time and peak memory.
set -euo pipefail
cd "$(dirname "$0")/.."
core=${BENCH_CORE:-$(($(nproc) - 1))}
reps=${BENCH_REPS:-5}
min_time=${BENCH_MIN_TIME:-0.1}
bin=build/bench/bench

cmake --preset bench >/dev/null
cmake --build --preset bench -j2 --target bench_graphics_blit bench_foundation_xml \
  bench_platform_startup >/dev/null

out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
for program in graphics_blit foundation_xml; do
  taskset -c "$core" "$bin/bench_$program" --benchmark_repetitions="$reps" \
    --benchmark_min_time="$min_time" --benchmark_report_aggregates_only=true \
    --benchmark_format=json >"$out/$program.json"
done
taskset -c "$core" "$bin/bench_platform_startup" --benchmark_format=json >"$out/startup.json"

# The median CPU time of one benchmark.
median() {
  jq -r --arg n "$2_median" '.benchmarks[] | select(.name == $n) | .cpu_time' "$out/$1.json"
}
counter() {
  jq -r --arg c "$1" '.benchmarks[0][$c] // empty' "$out/startup.json"
}

failed=0
# row <what> <value> <op> <goal>: op is le (at most) or ge (at least).
row() {
  local verdict
  if [ -z "$2" ]; then
    verdict=missing
  elif awk -v v="$2" -v g="$4" -v op="$3" 'BEGIN { exit !(op == "le" ? v <= g : v >= g) }'; then
    verdict=met
  else
    verdict="NOT met"
  fi
  [ "$verdict" = met ] || failed=1
  printf '%-52s %8.2f   %s %-6s %s\n' "$1" "${2:-0}" "$([ "$3" = le ] && echo '<=' || echo '>=')" \
    "$4" "$verdict"
}
ratio() {
  local a b
  a=$(median "$1" "$2")
  b=$(median "$1" "$3")
  [ -n "$a" ] && [ -n "$b" ] && awk -v a="$a" -v b="$b" 'BEGIN { printf "%.4f", a / b }'
}

printf '%-52s %8s   %s\n' "ours / other (time)" "ratio" "goal"
for bits in 16 32; do
  row "CopyArea $bits-bit / SDL_BlitSurface" \
    "$(ratio graphics_blit "BM_CopyArea/$bits" "BM_SDL_BlitSurface/$bits")" le 1.0
done
for bits in 16 32; do
  for size in 16 64; do
    row "CopyAreaKeyed $bits-bit ${size}x$size / SDL keyed blit" \
      "$(ratio graphics_blit "BM_CopyAreaKeyed/$bits/$size" "BM_SDL_BlitKeyed/$bits/$size")" le 1.0
    row "CopyAreaKeyed $bits-bit ${size}x$size / SDL RLE blit" \
      "$(ratio graphics_blit "BM_CopyAreaKeyed/$bits/$size" "BM_SDL_BlitKeyedRLE/$bits/$size")" le 1.0
    row "PutImage run list $bits-bit ${size}x$size / SDL RLE blit" \
      "$(ratio graphics_blit "BM_PutImageRunList/$bits/$size" "BM_SDL_BlitKeyedRLE/$bits/$size")" le 1.0
  done
done
for bits in 16 32; do
  row "CopyAreaAlpha $bits-bit / SDL alpha-mod blit" \
    "$(ratio graphics_blit "BM_CopyAreaAlpha/$bits" "BM_SDL_BlitAlphaMod/$bits")" le 1.0
  row "FillRect $bits-bit / SDL_FillRect" \
    "$(ratio graphics_blit "BM_FillRect/$bits" "BM_SDL_FillRect/$bits")" le 1.0
done
printf '%-52s %8s   %s\n' "ours / pugixml (throughput)" "" ""
row "XML generated document" \
  "$(ratio foundation_xml "BM_ParsePugixml/asset_project:0" "BM_ParseTamb/asset_project:0")" ge 0.5
row "XML data/Skyrend.assetproject" \
  "$(ratio foundation_xml "BM_ParsePugixml/asset_project:1" "BM_ParseTamb/asset_project:1")" ge 0.5
printf '%-52s %8s   %s\n' "start-up (Skyrend --frames 1 / bare SDL program)" "" ""
row "time to first frame and exit (ratio)" "$(counter time_ratio)" le 1.3
row "peak memory difference (MB)" "$(counter peak_diff_mb)" le 20

# The software renderer must not pull in any OpenGL library.
gl=$(LD_DEBUG=libs SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy \
  build/bench/bin/Skyrend --renderer basic --frames 1 2>&1 >/dev/null |
  grep -E 'calling init: .*lib(GL|EGL|OpenGL|GLX|GLES)' | sort -u | wc -l || true)
row "OpenGL libraries loaded with --renderer basic" "$gl" le 0

if [ "$failed" -ne 0 ]; then
  echo "Some goals are not met in this run." >&2
  exit 1
fi
