#!/usr/bin/env bash
# Builds the fuzz targets with clang (libFuzzer, AddressSanitizer,
# UndefinedBehaviorSanitizer) into build-fuzz/ and runs every target at once,
# each for FUZZ_SECONDS (60 by default) from its seeds in fuzz/corpus/<target>.
# New inputs go to a scratch corpus; the seeds in the project stay as they are.
# A crash or a broken round trip fails the run and leaves its input in
# build-fuzz/findings/.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${FUZZ_SECONDS:-60}
CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DTAVOR_FUZZ=ON >/dev/null
cmake --build build-fuzz --target fuzz_targets

findings=$PWD/build-fuzz/findings
rm -rf build-fuzz/scratch "$findings"
mkdir -p "$findings"
pids=()
names=()
for seeds in fuzz/corpus/*/; do
  name=$(basename "$seeds")
  scratch="$PWD/build-fuzz/scratch/$name"
  mkdir -p "$scratch"
  build-fuzz/fuzz/"${name}_fuzz" "$scratch" "$PWD/$seeds" -max_total_time="$seconds" -max_len=65536 \
    -rss_limit_mb=2048 -artifact_prefix="$findings/$name-" >"build-fuzz/$name.log" 2>&1 &
  pids+=($!)
  names+=("$name")
done
failed=0
for i in "${!pids[@]}"; do
  if wait "${pids[$i]}"; then
    echo "fuzz ${names[$i]}: $(grep -E '^Done' "build-fuzz/${names[$i]}.log" || echo done)"
  else
    echo "fuzz ${names[$i]}: FAILED (build-fuzz/${names[$i]}.log)" >&2
    tail -40 "build-fuzz/${names[$i]}.log" >&2
    failed=1
  fi
done
exit "$failed"
