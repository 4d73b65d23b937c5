#!/usr/bin/env bash
# Sourced by the set-up scripts: installs the Debian packages named that are not installed
# yet, through sudo when not run as root.
# Usage: source tools/apt_packages.sh; install_missing_packages pkg...
#        packages_of FILE   (prints the package names of a list file, one per line)

packages_of() {
  local pkg
  while read -r pkg; do
    [ -n "$pkg" ] && echo "$pkg"
  done < "$1"
}

install_missing_packages() {
  local missing=() pkg
  for pkg in "$@"; do
    dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed" || missing+=("$pkg")
  done
  [ ${#missing[@]} -gt 0 ] || return 0
  local sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  echo "Installing: ${missing[*]}"
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get update -q
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
}
