#!/usr/bin/env bash
# Installs the Debian 12 packages the build, the tests and the game need, when missing.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/packages.sh

install_missing cmake g++ make pkg-config clang libclang-rt-14-dev libsdl2-dev libsdl2-mixer-dev \
  libgtest-dev libgmock-dev libbenchmark-dev xvfb xauth xdotool imagemagick openbox \
  libpugixml-dev libtinyxml2-dev libstb-dev \
  dpkg-dev desktop-file-utils shared-mime-info appstream lintian
