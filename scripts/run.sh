#!/usr/bin/env bash
# Sets up this machine, builds the suite, lays out the sample data tree in the
# drives folder (unless one is there already), puts the programs into
# D:\Tavor\Bin and starts the suite menu there.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
scripts/build.sh

export TAVOR_DRIVES="${TAVOR_DRIVES:-$HOME/.local/share/tavor/drives}"
if [[ ! -d "$TAVOR_DRIVES" ]]; then
  mkdir -p "$TAVOR_DRIVES"
  sample/make-sample.sh "$TAVOR_DRIVES"
fi
bin="$TAVOR_DRIVES/D/Tavor/Bin"
mkdir -p "$bin"
for program in tavormenu termset campuscfg staffreg rostermk carelog kirokuprint; do
  for built in build/menu/$program build/$program/$program; do
    [[ -x "$built" ]] && cp -f "$built" "$bin/"
  done
done
if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" ]]; then
  echo "no display: set DISPLAY (for example run under xvfb-run) to see the menu" >&2
fi
cd "$bin"
exec ./tavormenu
