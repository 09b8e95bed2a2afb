#!/bin/sh
# Starts Q7 SAT in the user's own working directory, where it reads its data
# files and writes its element sets (TLE_Q7_1.txt, TLE_Q7_2.txt).
# The directory is Q7SAT in the user's documents folder (Q7SAT_WORK_DIR
# overrides it). It is seeded on every start; a preset file the user has
# edited is never overwritten.
set -e
here=$(dirname "$(readlink -f "$0")")
prefix=$(dirname "$here")
docs=$(xdg-user-dir DOCUMENTS 2>/dev/null || true)
if [ -z "$docs" ] || [ "$docs" = "$HOME" ]; then
  docs="$HOME/Documents"
fi
work="${Q7SAT_WORK_DIR:-$docs/Q7SAT}"
mkdir -p "$work"
for f in "$prefix/share/q7sat/data/"*; do
  name=$(basename "$f")
  if [ "$name" = orbit_pa.csv ]; then
    [ -e "$work/$name" ] || cp "$f" "$work/$name"
  else
    cp -f "$f" "$work/$name"
  fi
done
cd "$work"
exec "$prefix/lib/q7sat/q7sat"
