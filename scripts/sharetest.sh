#!/usr/bin/env bash
# Serves a folder with Samba on this machine (loopback only), mounts it four
# times through the FUSE SMB client smbnetfs with the client's default options
# (four computers, each with its own client and its own caches), runs
# terminals' registrations of the health room, then unmounts and stops Samba.
# Two rounds of four terminals: two on each of two mounts (a mount's caches
# also refreshed by its neighbour's writes), then one on each mount, as
# schools have it (one computer, one terminal).
# Usage: scripts/sharetest.sh [build folder]   (default: build)
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(realpath "${1:-build}")
tests="$build/tests/sharedfolder_tests"
[[ -x $tests ]] || { echo "sharetest: $tests is not built" >&2; exit 1; }
[[ -e /dev/fuse ]] || { echo "sharetest: /dev/fuse is missing: FUSE cannot work here" >&2; exit 1; }
# A port of its own, so that an SMB server of this machine is left alone.
port=4455
while ss -ltn 2>/dev/null | grep -q ":$port "; do port=$((port + 1)); done

work=$(mktemp -d /tmp/tavor-share.XXXXXX)
terminals=4
mnts=()
for n in $(seq "$terminals"); do mnts+=("$work/mnt$n"); done
smbd_pid=""
cleanup() {
  for mnt in "${mnts[@]}"; do
    if mountpoint -q "$mnt"; then fusermount3 -u "$mnt" 2>/dev/null || umount -l "$mnt" || true; fi
  done
  [[ -n $smbd_pid ]] && kill "$smbd_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

mkdir -p "$work"/{share,private,state,cache,lock,pid,log,home/.smb} "${mnts[@]}"
chmod 777 "$work/share"
cat >"$work/smb.conf" <<CONF
[global]
  workgroup = TAVORTEST
  server role = standalone server
  interfaces = lo
  bind interfaces only = yes
  smb ports = $port
  map to guest = Bad User
  guest account = root
  private dir = $work/private
  state directory = $work/state
  cache directory = $work/cache
  lock directory = $work/lock
  pid directory = $work/pid
  log file = $work/log/smbd.log
  disable spoolss = yes
  load printers = no
  printcap name = /dev/null
  server min protocol = SMB2
[tavor]
  path = $work/share
  read only = no
  guest ok = yes
  guest only = yes
  force user = root
CONF
printf '[global]\n  client min protocol = SMB2\n  workgroup = TAVORTEST\n' >"$work/home/.smb/smb.conf"
printf 'auth "guest" ""\nsmb_query_browsers false\n' >"$work/home/.smb/smbnetfs.conf"
chmod 600 "$work/home/.smb/smbnetfs.conf"

/usr/sbin/smbd -D -s "$work/smb.conf"
for _ in $(seq 100); do
  [[ -s $work/pid/smbd.pid ]] && ss -ltn | grep -q ":$port " && break
  sleep 0.1
done
smbd_pid=$(cat "$work/pid/smbd.pid")
folders=()
for mnt in "${mnts[@]}"; do
  HOME="$work/home" smbnetfs "$mnt"
  folder="$mnt/127.0.0.1:$port/tavor"
  for _ in $(seq 100); do
    [[ -d $folder ]] && break
    sleep 0.1
  done
  [[ -d $folder ]] || { echo "sharetest: the share did not appear under $mnt" >&2; cat "$work/log/smbd.log" >&2; exit 1; }
  folders+=("$folder")
done

# Runs the terminals on the first $1 mounts, taking them in turn.
run_terminals() {
  local shares
  shares=$(IFS='|'; echo "${folders[*]:0:$1}")
  echo "sharetest: $terminals terminals on $1 mounts"
  TAVOR_SHARE_FOLDERS="$shares" TAVOR_SHARE_MOUNT="${mnts[0]}" TAVOR_SHARE_TERMINALS=$terminals \
  QT_QPA_PLATFORM=offscreen "$tests" --gtest_filter='SharedFolderTest.TerminalsOnASambaShareLoseNothing'
}
run_terminals 2
run_terminals "$terminals"
