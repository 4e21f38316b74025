#!/usr/bin/env bash
# Builds and runs every test: the normal (gcc) suite, then the ASan + UBSan suite (clang), which
# also runs each fuzz target briefly on its seed corpus. VANTOR_WINDOWS=1 adds the Windows stage
# (scripts/windows-test.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
jobs=$(nproc)

for preset in release sanitize; do
  echo "== $preset =="
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "$jobs"
  ctest --preset "$preset" -j "$jobs"
done
# The Windows stage (MinGW-w64 cross build, tests and the game under Wine): about 15-25 more
# minutes on a fresh machine (dependencies and the cross build), so it runs when asked for.
if [ "${VANTOR_WINDOWS:-0}" = 1 ]; then
  echo "== windows =="
  JOBS=$jobs scripts/windows-test.sh
fi
echo "All tests passed."
