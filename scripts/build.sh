#!/usr/bin/env bash
# Configures and builds into build/ (or, with "asan", into build-asan/ with the sanitizers).
set -euo pipefail
cd "$(dirname "$0")/.."
if [[ "${1:-}" == asan ]]; then
  cmake -S . -B build-asan -G Ninja -DTAVOR_SANITIZE=ON >/dev/null
  cmake --build build-asan
else
  cmake -S . -B build -G Ninja >/dev/null
  cmake --build build
fi
