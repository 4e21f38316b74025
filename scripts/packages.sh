#!/usr/bin/env bash
# Sourced by the set-up scripts: install_missing PACKAGE... installs the Debian packages that are
# not installed yet and sets APT_UPDATED=yes when it refreshed the package lists.
# shellcheck disable=SC2034  # APT_UPDATED is read by the scripts that source this file

APT_UPDATED=no
apt_sudo=""
[ "$(id -u)" -ne 0 ] && apt_sudo="sudo"

# Waits for another apt or dpkg (an unattended upgrade, say) instead of failing at once.
apt_get() {
  DEBIAN_FRONTEND=noninteractive $apt_sudo apt-get -o DPkg::Lock::Timeout=600 "$@"
}

# An install cut short (Ctrl-C, a killed job, a lost machine) leaves dpkg's journal behind, and
# apt refuses every install until it is finished; finishing it is what apt itself asks for.
finish_interrupted_dpkg() {
  if [ -n "$(ls -A /var/lib/dpkg/updates 2>/dev/null)" ]; then
    echo "Finishing an earlier package installation that was interrupted (dpkg --configure -a)"
    DEBIAN_FRONTEND=noninteractive $apt_sudo dpkg --configure -a
  fi
}

install_missing() {
  local missing=() p
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  finish_interrupted_dpkg
  apt_get update -qq
  APT_UPDATED=yes
  apt_get install -y -qq --no-install-recommends "${missing[@]}"
}
