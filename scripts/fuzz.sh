#!/usr/bin/env bash
# A fuzzing campaign: runs every fuzz target of the fuzz build (the sanitizer build with coverage
# instrumentation in every library, build/fuzz) for a given time, several at once, merges the
# inputs that reach new code into the committed corpora fuzz/corpus/<target>/ (minimised by
# libFuzzer's merge), keeps every crash, leak, timeout or out-of-memory input under
# fuzz/regressions/<target>/ (which the test suite replays), adds a line per target to the
# ledger fuzz/campaigns.tsv and prints a table with each target's runs over all campaigns.
#
#   scripts/fuzz.sh [seconds per target (default 300)] [target ...]
#
# FUZZ_JOBS sets how many targets run at once (default: the number of cores); the fuzzers run
# at the lowest priority so a campaign can share the machine. FUZZ_GOAL, a number of runs,
# stops each target once its runs over all campaigns reach it (the time stays the upper
# bound) and skips the targets already there. Exits non-zero when anything was found.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
seconds=${1:-300}
shift || true
jobs=${FUZZ_JOBS:-$(nproc)}
goal=${FUZZ_GOAL:-}
case $seconds in '' | *[!0-9]*)
  echo "fuzz.sh: the time per target must be a number of seconds, not '$seconds'" >&2
  exit 2
  ;;
esac
case $goal in *[!0-9]*)
  echo "fuzz.sh: FUZZ_GOAL must be a number of runs, not '$goal'" >&2
  exit 2
  ;;
esac
ledger=fuzz/campaigns.tsv
ledger_runs() {
  [ -f "$ledger" ] || { echo 0; return; }
  awk -F '\t' -v t="$1" '$2 == t { s += $3 } END { printf "%d\n", s }' "$ledger"
}

# Campaigns share one build folder: one at a time configures and builds it.
mkdir -p build
exec 9>build/.fuzz.lock
flock 9
cmake --preset fuzz >/dev/null
all=$(cd fuzz && ls ./*.cpp | sed 's|^\./||; s|\.cpp$||')
targets=${*:-$all}
for t in $targets; do
  if [ ! -f "fuzz/$t.cpp" ]; then
    echo "fuzz.sh: no fuzz target '$t' (fuzz/$t.cpp)" >&2
    exit 2
  fi
done
if [ -n "$goal" ]; then
  left=
  for t in $targets; do
    if [ "$(ledger_runs "$t")" -lt "$goal" ]; then
      left="$left $t"
    fi
  done
  targets=$left
  if [ -z "$targets" ]; then
    echo "fuzz.sh: every target has reached $goal runs"
    exit 0
  fi
fi
# shellcheck disable=SC2046
cmake --build --preset fuzz -j "$jobs" --target $(printf 'fuzz_%s ' $targets)
flock -u 9

bin=$root/build/fuzz/fuzz
# A folder of its own, so campaigns on different targets can run side by side.
mkdir -p "$bin/campaigns"
campaign=$(mktemp -d "$bin/campaigns/$(date -u +%Y%m%d-%H%M%S)-XXXX")

dictionary() {
  case $1 in
    foundation_xml | foundation_registryxml | app_configuration | gui_*) echo fuzz/dict/xml.dict ;;
    assets_project) echo fuzz/dict/asset_project.dict ;;
    game_tape) echo fuzz/dict/tape.dict ;;
    foundation_textformat) echo fuzz/dict/textformat.dict ;;
    foundation_tokenizer | core_staterequest) echo fuzz/dict/tokenizer.dict ;;
    app_console) echo fuzz/dict/console.dict ;;
  esac
}

run_one() {
  local t=$1 work=$campaign/$1
  mkdir -p "$work/new" "$work/artifacts"
  local args=(-max_total_time="$seconds" -max_len=65536 -timeout=10 -rss_limit_mb=2048
    -print_final_stats=1 -artifact_prefix="$work/artifacts/")
  if [ -n "$goal" ]; then
    args+=(-runs=$((goal - $(ledger_runs "$t"))))
  fi
  local dict
  dict=$(dictionary "$t")
  if [ -n "$dict" ]; then
    args+=(-dict="$root/$dict")
  fi
  local corpora=("$work/new" "$root/fuzz/corpus/$t")
  if [ -d "$root/fuzz/regressions/$t" ]; then
    corpora+=("$root/fuzz/regressions/$t")
  fi
  (cd "$work" && SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy \
    nice -n 19 "$bin/fuzz_$t" "${args[@]}" "${corpora[@]}" >"$work/log" 2>&1) || true
  # Only the inputs that add coverage to the committed corpus join it.
  mkdir -p "$root/fuzz/corpus/$t"
  # Campaign folders are kept for their logs; the raw inputs go once merged, so they do not
  # pile up over campaigns.
  if (cd "$work" && SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy \
    nice -n 19 "$bin/fuzz_$t" -merge=1 -max_len=65536 -timeout=10 \
    "$root/fuzz/corpus/$t" "$work/new" >"$work/merge.log" 2>&1); then
    rm -rf "$work/new"
  fi
  local found
  for found in "$work"/artifacts/*; do
    [ -f "$found" ] || continue
    mkdir -p "$root/fuzz/regressions/$t"
    cp "$found" "$root/fuzz/regressions/$t/"
  done
}

running=0
for t in $targets; do
  run_one "$t" &
  running=$((running + 1))
  if [ "$running" -ge "$jobs" ]; then
    wait -n
    running=$((running - 1))
  fi
done
wait

[ -f "$ledger" ] || printf '# date\ttarget\truns\tcoverage\tcorpus files\tfindings\n' >"$ledger"
today=$(date -u +%F)
printf '%-28s %12s %14s %9s %14s %8s\n' target runs "all campaigns" coverage corpus findings
failed=0
for t in $targets; do
  log=$campaign/$t/log
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  coverage=$(grep -o 'cov: [0-9]*' "$log" | tail -1 | cut -d' ' -f2)
  files=$(find "fuzz/corpus/$t" -type f | wc -l)
  bytes=$(find "fuzz/corpus/$t" -type f -printf '%s\n' | awk '{s += $1} END {print s + 0}')
  crashes=$(find "$campaign/$t/artifacts" -type f | wc -l)
  if [ -z "$runs" ]; then
    # No final statistics: the fuzzer died before it could print them.
    runs='?'
    crashes=$((crashes > 0 ? crashes : 1))
  else
    printf '%s\t%s\t%s\t%s\t%s\t%s\n' "$today" "$t" "$runs" "${coverage:-0}" "$files" \
      "$crashes" >>"$ledger"
  fi
  total=$(ledger_runs "$t")
  printf '%-28s %12s %14s %9s %14s %8s\n' "$t" "$runs" "$total" "${coverage:-?}" \
    "$files/${bytes}B" "$crashes"
  if [ "$crashes" != 0 ]; then
    failed=1
    echo "  log: $log" >&2
  fi
done
if [ "$failed" != 0 ]; then
  echo "fuzz.sh: findings kept under fuzz/regressions/; fix them and rerun" >&2
  exit 1
fi
