#!/usr/bin/env bash
# Builds and starts Skyrend. Without a display it runs a short unattended demo on SDL's
# offscreen driver and says where the screenshots are.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)"
bin=build/release/bin
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display: the demo pilot plays 1500 frames headless."
  shots=(100 300 600 900 1200 1500)
  rm -f "$bin"/demo*.tga
  SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy "$bin/Skyrend" --demo --seed 2026 \
    --fixed-clock --frames 1500 --report --shot-prefix demo \
    --shot-at "$(IFS=,; echo "${shots[*]}")"
  echo "Screenshots (TGA) are in $bin:"
  for frame in "${shots[@]}"; do
    echo "  $bin/demo$frame.tga"
  done
else
  exec "$bin/Skyrend" "$@"
fi
