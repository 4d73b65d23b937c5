#!/usr/bin/env bash
# Installs what is missing (Debian 12 packages), then configures and builds into build/.
# Usage: tools/setup.sh [build-dir] [extra cmake arguments...]
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$here/build}
shift || true

source "$here/tools/apt_packages.sh"
mapfile -t packages < <(packages_of "$here/tools/packages.txt")
install_missing_packages "${packages[@]}"

cmake -S "$here" -B "$build" -G Ninja "$@" >/dev/null
cmake --build "$build" -j"$(nproc)"
