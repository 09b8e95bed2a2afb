#!/bin/sh
# Puts the shipped presets into a working directory as Debian treats a
# configuration file: a missing orbit_pa.csv is copied; one unchanged from a
# previously shipped version (its SHA-256 listed in HISTORY) is replaced by
# the new one; one the teacher edited is kept, and the new shipped file is put
# beside it as orbit_pa.shipped.csv (the program says so once). One that is
# damaged (empty, or cut off by a full disk: see q7sat-seed.sh) is kept too,
# with the shipped file beside it, and said so on stdout. Every copy is
# atomic (q7sat-seed.sh, beside this script).
#   q7sat-presets.sh SHIPPED HISTORY WORK_DIR
set -e
shipped=$1
history=$2
work=$3
seed="$(dirname "$0")/q7sat-seed.sh"
target="$work/orbit_pa.csv"
beside="$work/orbit_pa.shipped.csv"
sum() { sha256sum < "$1" | cut -d ' ' -f 1; }
if [ ! -e "$target" ]; then
  sh "$seed" copy "$shipped" "$target"
  rm -f "$beside"
  exit 0
fi
if sh "$seed" damaged "$shipped" "$target"; then
  sh "$seed" copy "$shipped" "$beside"
  echo "orbit_pa.csv が壊れています（空か、途中で切れています）。届いたままのプリセットを orbit_pa.shipped.csv として横に置きました。"
  exit 0
fi
now=$(sum "$target")
new=$(sum "$shipped")
if [ "$now" = "$new" ]; then
  rm -f "$beside"
elif [ -f "$history" ] && grep -qx "$now" "$history"; then
  sh "$seed" copy "$shipped" "$target"
  rm -f "$beside"
else
  sh "$seed" copy "$shipped" "$beside"
fi
