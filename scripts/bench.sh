#!/usr/bin/env bash
# Builds the suite optimised (into build-release/) and runs carelog's
# benchmark on the offscreen platform: a school year is written into a
# temporary drives folder, each operation is timed beside its floor, and a
# table of the ratios is printed. Options go to the benchmark:
#   --size full|small   the size of the school year (full by default)
#   --repeat N          repetitions of each operation (9; 2 for a small year)
#   --keep              keep the drives folder and print its path
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build-release --target carelog_bench
QT_QPA_PLATFORM=offscreen build-release/bench/carelog_bench "$@"
