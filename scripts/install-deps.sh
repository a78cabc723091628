#!/usr/bin/env bash
# Installs the Debian packages the project needs, only those missing (sudo when not root).
#   scripts/install-deps.sh               building, playing and testing (scripts/play.sh, test.sh)
#   scripts/install-deps.sh --with-tools  also an X server in memory for bench/run.sh
#   scripts/install-deps.sh --with-fonts  also the font sources of tools/fontgen, needed only to
#                                         regenerate the committed font tables
#   scripts/install-deps.sh --with-web    also the WebAssembly toolchain and a browser for the
#                                         page's tests (scripts/web.sh, tests/web)
#   scripts/install-deps.sh --with-fuzz   also clang and its runtime with libFuzzer, for
#                                         scripts/fuzz.sh
#   scripts/install-deps.sh --with-office also LibreOffice Calc, needed only to save the committed
#                                         spreadsheet fixtures again (tests/fixtures/quiztool)
set -euo pipefail
packages=(build-essential cmake pkg-config libsdl2-dev libpng-dev libncurses-dev
          libgtest-dev libgmock-dev libcsv-dev clang-format
          xvfb xauth)  # an X server in memory for the window tests
# Installed without their recommendations: those would bring a desktop's worth of services.
# The install tests check what is installed and packaged with the first six (tests/install).
lean=(desktop-file-utils appstream mandoc lintian dpkg-dev fakeroot)
for option in "$@"; do
  case $option in
    --with-tools) packages+=(xvfb xauth sox time) ;;
    --with-fonts) packages+=(python3 console-setup-linux hershey-fonts-data) ;;
    --with-web)
      lean+=(emscripten chromium)
      # A Node.js from elsewhere brings its own npm and conflicts with Debian's package.
      command -v npm >/dev/null || lean+=(npm)
      ;;
    --with-fuzz) packages+=(clang libclang-rt-dev) ;;
    --with-office) lean+=(libreoffice-calc-nogui) ;;
    *) echo "usage: $0 [--with-tools] [--with-fonts] [--with-web] [--with-fuzz] [--with-office]" >&2; exit 2 ;;
  esac
done

not_installed() {
  local p status
  for p in "$@"; do
    status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
    [ "$status" = "install ok installed" ] || echo "$p"
  done
}
mapfile -t missing < <(not_installed "${packages[@]}")
mapfile -t missing_lean < <(not_installed "${lean[@]}")
if [ ${#missing[@]} -eq 0 ] && [ ${#missing_lean[@]} -eq 0 ]; then
  exit 0
fi

echo "Installing: ${missing[*]} ${missing_lean[*]}"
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
if [ ${#missing[@]} -gt 0 ]; then
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}"
fi
if [ ${#missing_lean[@]} -gt 0 ]; then
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends \
    "${missing_lean[@]}"
fi
