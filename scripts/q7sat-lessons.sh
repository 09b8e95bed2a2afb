#!/bin/sh
# Puts the shipped lessons into a working directory's lessons folder as the
# presets are put in: a missing lesson is copied; one unchanged from a
# previously shipped version (its SHA-256 and file name listed in HISTORY) is
# replaced by the new one; one the teacher edited is kept, and the new shipped
# lesson is put beside it as NAME.shipped.txt (the program does not read it as
# a lesson and tells the teacher it is there). A damaged lesson (empty, or cut
# off by a full disk: see q7sat-seed.sh) is kept with the shipped one beside
# it, and said so on stdout. Every copy is atomic (q7sat-seed.sh, beside
# this script).
#   q7sat-lessons.sh SHIPPED_DIR HISTORY LESSONS_DIR
set -e
shipped=$1
history=$2
lessons=$3
seed="$(dirname "$0")/q7sat-seed.sh"
mkdir -p "$lessons"
sum() { sha256sum < "$1" | cut -d ' ' -f 1; }
for f in "$shipped"/*.txt; do
  [ -e "$f" ] || continue
  name=$(basename "$f")
  target="$lessons/$name"
  beside="$lessons/${name%.txt}.shipped.txt"
  if [ ! -e "$target" ]; then
    sh "$seed" copy "$f" "$target"
    rm -f "$beside"
    continue
  fi
  if sh "$seed" damaged "$f" "$target"; then
    sh "$seed" copy "$f" "$beside"
    echo "$name が壊れています（空か、途中で切れています）。届いたままのレッスンを ${name%.txt}.shipped.txt として横に置きました。"
    continue
  fi
  now=$(sum "$target")
  if [ "$now" = "$(sum "$f")" ]; then
    rm -f "$beside"
  elif [ -f "$history" ] && grep -qx "$now  $name" "$history"; then
    sh "$seed" copy "$f" "$target"
    rm -f "$beside"
  else
    sh "$seed" copy "$f" "$beside"
  fi
done
