#!/usr/bin/env bash
# Installs the Debian packages the project needs, only those missing (sudo when not root).
#   scripts/install-deps.sh               building, playing and testing (scripts/play.sh, test.sh)
#   scripts/install-deps.sh --with-tools  also an X server in memory for bench/run.sh
#   scripts/install-deps.sh --with-fonts  also the font sources of tools/fontgen, needed only to
#                                         regenerate the committed font tables
set -euo pipefail
packages=(build-essential cmake pkg-config libsdl2-dev libpng-dev libncurses-dev
          libgtest-dev libgmock-dev libcsv-dev)
for option in "$@"; do
  case $option in
    --with-tools) packages+=(xvfb xauth sox time) ;;
    --with-fonts) packages+=(python3 console-setup-linux hershey-fonts-data) ;;
    *) echo "usage: $0 [--with-tools] [--with-fonts]" >&2; exit 2 ;;
  esac
done

missing=()
for p in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
  [ "$status" = "install ok installed" ] || missing+=("$p")
done
if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "Installing: ${missing[*]}"
sudo=()
if [ "$(id -u)" -ne 0 ]; then
  if ! command -v sudo >/dev/null; then
    echo "$0: run as root, or install sudo, to install: ${missing[*]}" >&2
    exit 1
  fi
  sudo=(sudo)
fi
"${sudo[@]}" apt-get update -qq
# env inside sudo: sudo drops the caller's environment.
"${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}"
