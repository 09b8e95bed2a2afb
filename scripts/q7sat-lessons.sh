#!/bin/sh
# Puts the shipped lessons into a working directory's lessons folder as the
# presets are put in: a missing lesson is copied; one unchanged from a
# previously shipped version (its SHA-256 and file name listed in HISTORY) is
# replaced by the new one; one the teacher edited is kept, and the new shipped
# lesson is put beside it as NAME.shipped.txt (the program does not read it as
# a lesson and tells the teacher it is there).
#   q7sat-lessons.sh SHIPPED_DIR HISTORY LESSONS_DIR
set -e
shipped=$1
history=$2
lessons=$3
mkdir -p "$lessons"
sum() { sha256sum < "$1" | cut -d ' ' -f 1; }
for f in "$shipped"/*.txt; do
  [ -e "$f" ] || continue
  name=$(basename "$f")
  target="$lessons/$name"
  beside="$lessons/${name%.txt}.shipped.txt"
  if [ ! -e "$target" ]; then
    cp "$f" "$target"
    rm -f "$beside"
    continue
  fi
  now=$(sum "$target")
  if [ "$now" = "$(sum "$f")" ]; then
    rm -f "$beside"
  elif [ -f "$history" ] && grep -qx "$now  $name" "$history"; then
    cp "$f" "$target"
    rm -f "$beside"
  else
    cp "$f" "$beside"
  fi
done
