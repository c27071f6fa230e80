#!/usr/bin/env bash
# Installs what building, testing and running the suite needs (Debian 12).
set -euo pipefail
packages=(build-essential cmake ninja-build qt6-base-dev libgl1-mesa-dev libgtest-dev
          googletest fonts-noto-cjk qt6-translations-l10n xvfb xauth poppler-utils
          samba smbnetfs fuse3 iproute2 clang libclang-rt-14-dev)
missing=()
for p in "${packages[@]}"; do
  dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p")
done
if ((${#missing[@]})); then
  SUDO=""
  [[ $(id -u) -ne 0 ]] && SUDO="sudo"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq "${missing[@]}"
fi
