#!/bin/sh
# Starts Q7 SAT in the user's own working directory, where it reads its data
# files and writes its element sets (TLE_Q7_1.txt, TLE_Q7_2.txt).
# The directory is Q7SAT in the user's documents folder (Q7SAT_WORK_DIR
# overrides it). It is seeded on every start; a preset file the user has
# edited is never overwritten (an unchanged one is updated). Every file is
# copied to a temporary beside its target and renamed once whole, so a full
# disk leaves no broken file. When the directory cannot be made or seeded,
# the user is told in a message box (a desktop start has no terminal).
set -e
here=$(dirname "$(readlink -f "$0")")
prefix=$(dirname "$here")

fail() {
  echo "q7sat: $1" >&2
  "$prefix/lib/q7sat/q7notice" "$1" >/dev/null 2>&1 || true
  exit 1
}

docs=$(xdg-user-dir DOCUMENTS 2>/dev/null || true)
if [ -z "$docs" ] || [ "$docs" = "$HOME" ]; then
  docs="$HOME/Documents"
fi
work="${Q7SAT_WORK_DIR:-$docs/Q7SAT}"
reason=$(mkdir -p "$work" 2>&1) ||
  fail "作業フォルダを作成できません。
$work
$reason"
for f in "$prefix/share/q7sat/data/"*; do
  name=$(basename "$f")
  if [ "$name" = orbit_pa.csv ]; then
    # Updated when unchanged since an earlier version, kept when edited.
    # A damaged file is also told by the program at its start.
    reason=$(sh "$prefix/lib/q7sat/q7sat-presets.sh" "$f" "$prefix/share/q7sat/orbit_pa.history" "$work" 2>&1) ||
      fail "作業フォルダにデータファイルを書き込めません。
$work/$name
$reason"
    [ -z "$reason" ] || echo "q7sat: $reason" >&2
    continue
  fi
  reason=$(sh "$prefix/lib/q7sat/q7sat-seed.sh" copy "$f" "$work/$name" 2>&1) ||
    fail "作業フォルダにデータファイルを書き込めません。
$work/$name
$reason"
done
reason=$(mkdir -p "$work/lessons" 2>&1) ||
  fail "作業フォルダにレッスンのフォルダを作成できません。
$work/lessons
$reason"
# The shipped lessons: an unchanged old copy is updated, an edited one kept
# with the new one beside it, a damaged one (empty, or cut off by a full
# disk) kept with the shipped one beside it; every copy atomic.
sh "$prefix/lib/q7sat/q7sat-lessons.sh" "$prefix/share/q7sat/lessons" "$prefix/share/q7sat/lessons.history" \
  "$work/lessons" >&2 || true
cd "$work"
exec "$prefix/lib/q7sat/q7sat"
