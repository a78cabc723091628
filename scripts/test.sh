#!/usr/bin/env bash
# Installs what is missing, checks the sources' format, builds with AddressSanitizer and
# UndefinedBehaviorSanitizer, and runs every test; then builds the browser version and runs its
# tests in headless Chromium against the programs of that build.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh --with-web
scripts/check-format.sh
cmake --preset test
cmake --build --preset test -j "$(nproc)"
ctest --preset test
scripts/web.sh --test build/test
