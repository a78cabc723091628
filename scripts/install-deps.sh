#!/usr/bin/env bash
# Installs the Debian packages the project needs, only those missing (sudo when not root).
set -euo pipefail
packages=(build-essential cmake pkg-config libsdl2-dev libpng-dev libncurses-dev
          libgtest-dev libgmock-dev libbenchmark-dev console-setup-linux hershey-fonts-data)
if [ "${1:-}" = "--with-tools" ]; then
  # For the benchmarks and looking at the game without a display.
  packages+=(xvfb xauth sox time)
fi
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
echo "Installing: ${missing[*]}"
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}"
