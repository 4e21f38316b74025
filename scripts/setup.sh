#!/usr/bin/env bash
# Installs the Debian 12 packages the build, the tests and the game need, when missing.
set -euo pipefail

packages=(cmake g++ make pkg-config clang libclang-rt-14-dev libsdl2-dev libsdl2-mixer-dev
          libgtest-dev libgmock-dev libbenchmark-dev xvfb xauth xdotool imagemagick openbox
          libpugixml-dev libtinyxml2-dev libstb-dev)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
