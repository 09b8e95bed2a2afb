#!/bin/sh
# Puts the shipped presets into a working directory as Debian treats a
# configuration file: a missing orbit_pa.csv is copied; one unchanged from a
# previously shipped version (its SHA-256 listed in HISTORY) is replaced by
# the new one; one the teacher edited is kept, and the new shipped file is put
# beside it as orbit_pa.shipped.csv (the program says so once).
#   q7sat-presets.sh SHIPPED HISTORY WORK_DIR
set -e
shipped=$1
history=$2
work=$3
target="$work/orbit_pa.csv"
beside="$work/orbit_pa.shipped.csv"
sum() { sha256sum < "$1" | cut -d ' ' -f 1; }
if [ ! -e "$target" ]; then
  cp "$shipped" "$target"
  rm -f "$beside"
  exit 0
fi
now=$(sum "$target")
new=$(sum "$shipped")
if [ "$now" = "$new" ]; then
  rm -f "$beside"
elif [ -f "$history" ] && grep -qx "$now" "$history"; then
  cp "$shipped" "$target"
  rm -f "$beside"
else
  cp "$shipped" "$beside"
fi
