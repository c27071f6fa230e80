#!/usr/bin/env bash
# Sets up this machine, builds the suite, and runs every test twice: as built,
# and built with AddressSanitizer and UndefinedBehaviorSanitizer. No display
# is needed (Qt's offscreen platform).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
export QT_QPA_PLATFORM=offscreen
jobs=$(nproc)

scripts/build.sh
(cd build && ctest --output-on-failure -j "$jobs")
# Several terminals on a Samba share mounted through a FUSE SMB client.
scripts/sharetest.sh build
# The benchmark once on a small school year: a smoke test, without any time limit.
build/bench/carelog_bench --size small

scripts/build.sh asan
(cd build-asan && ctest --output-on-failure -j "$jobs")

# Every file reader fuzzed for a minute (all targets at once), with libFuzzer,
# AddressSanitizer and UndefinedBehaviorSanitizer.
scripts/fuzz.sh
