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
  echo "No display: running a short demo headless."
  SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy "$bin/Skyrend" --demo --headless-demo
else
  exec "$bin/Skyrend" "$@"
fi
