#!/usr/bin/env bash
# The browser version: builds the page into build/web/site and serves it on 127.0.0.1.
#   scripts/web.sh                       builds, then serves http://127.0.0.1:8080/ until Ctrl+C
#   scripts/web.sh --port 9000           the same on another port
#   scripts/web.sh --build-only          builds only: build/web/site goes on any static web host
#   scripts/web.sh --release             builds build/web/quimbaly-trivia-web-<version>.zip: the
#                                        site in one folder, to unpack on any static web host
#   scripts/web.sh --test <native build> builds, then runs the browser tests (tests/web) against
#                                        the programs of that native build (scripts/test.sh)
# Installs what is missing first (scripts/install-deps.sh --with-web). The pictures and sample
# categories of the program disk are made by the native tools, so a native build comes first:
# build/release, or the one given to --test.
set -euo pipefail
cd "$(dirname "$0")/.."

mode=serve
port=8080
native=build/release
while [ $# -gt 0 ]; do
  case $1 in
    --port) port=${2:?--port needs a number}; shift ;;
    --build-only) mode=build ;;
    --release) mode=release ;;
    --test) mode=test; native=${2:?--test needs the folder of a native build}; shift ;;
    *) echo "usage: $0 [--port N] [--build-only] [--release] [--test <native build>]" >&2; exit 2 ;;
  esac
  shift
done

scripts/install-deps.sh --with-web
# Debian's emscripten runs its JavaScript tools with the system's node; with a Node.js from
# elsewhere they find their modules (acorn) only in Debian's folder.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
jobs=$(nproc)

if [ "$native" = build/release ]; then
  cmake --preset release >/dev/null
fi
native_targets=(program_disk)
[ "$mode" = test ] && native_targets+=(trivia catedit disksetup quiztool)
cmake --build "$native" --target "${native_targets[@]}" -j "$jobs"

# -Os: the smallest download; the programs wait for keys far more than they compute.
emcmake cmake -S . -B build/web -DCMAKE_BUILD_TYPE=MinSizeRel \
  -DTRIVIA_NATIVE_DISK="$PWD/$native/disk" >/dev/null
cmake --build build/web -j "$jobs"
site=build/web/site
# The release archive, named by the project's version: sets $zip.
build_release() {
  cmake --build build/web --target release
  local version
  version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' build/web/CMakeCache.txt)
  zip=build/web/quimbaly-trivia-web-$version.zip
  [ -s "$zip" ] || { echo "$0: no $zip was made" >&2; exit 1; }
}

case $mode in
  build)
    echo "The page is in $site: copy the folder to any static web host."
    ;;
  release)
    build_release
    echo "The release archive is $zip: unpack it on any static web host."
    ;;
  serve)
    exec node web/serve.mjs "$site" "$port"
    ;;
  test)
    if [ ! -d tests/web/node_modules/puppeteer-core ]; then
      (cd tests/web && npm ci --no-audit --no-fund)
    fi
    build_release
    node tests/web/run.mjs --site "$site" --release "$zip" --native "$native"
    ;;
esac
