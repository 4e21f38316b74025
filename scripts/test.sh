#!/usr/bin/env bash
# Builds and runs every test: the normal (gcc) suite, then the ASan + UBSan suite (clang), which
# also runs each fuzz target briefly on its seed corpus, then the Windows stage
# (scripts/windows-test.sh; VANTOR_WINDOWS=0 leaves it out).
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
# The Windows stage (MinGW-w64 cross build, tests and the game under Wine): about 9 more minutes
# on a fresh 2-core machine, most of it the dependencies and the cross build.
if [ "${VANTOR_WINDOWS:-1}" != 0 ]; then
  echo "== windows =="
  JOBS=$jobs scripts/windows-test.sh
fi
echo "All tests passed."
