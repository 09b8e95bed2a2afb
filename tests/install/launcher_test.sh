#!/usr/bin/env bash
# The installed launcher, in a prefix of its own: it seeds the working
# directory, keeps an edited preset file, and tells the user in a message box
# when the working directory cannot be made.
#   launcher_test.sh LAUNCHER
set -euo pipefail
launcher=$(readlink -f "$1")
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
mkdir -p "$root/bin" "$root/lib/q7sat" "$root/share/q7sat/data"
cp "$launcher" "$root/bin/q7sat"
cp "$(dirname "$launcher")/q7sat-presets.sh" "$(dirname "$launcher")/q7sat-seed.sh" "$(dirname "$launcher")/q7sat-lessons.sh" "$root/lib/q7sat/"
printf 'old shipped\n' > "$root/old"
sha256sum < "$root/old" | cut -d ' ' -f 1 > "$root/share/q7sat/orbit_pa.history"
printf 'shipped\n' > "$root/share/q7sat/data/orbit_pa.csv"
printf 'globe\n' > "$root/share/q7sat/data/planets2.csv"
mkdir -p "$root/share/q7sat/lessons"
printf 'shipped lesson\n' > "$root/share/q7sat/lessons/1.txt"
printf 'another\n' > "$root/share/q7sat/lessons/2.txt"
printf 'old lesson\n' > "$root/old-lesson"
echo "$(sha256sum < "$root/old-lesson" | cut -d ' ' -f 1)  2.txt" > "$root/share/q7sat/lessons.history"
# Stand-ins for the program and the message box: they note what they were given.
cat > "$root/lib/q7sat/q7sat" <<'SH'
#!/bin/sh
pwd > "$Q7_TEST_LOG"
SH
cat > "$root/lib/q7sat/q7notice" <<'SH'
#!/bin/sh
printf '%s' "$1" > "$Q7_TEST_NOTICE"
SH
chmod +x "$root/bin/q7sat" "$root/lib/q7sat/q7sat" "$root/lib/q7sat/q7notice"
export Q7_TEST_LOG="$root/started" Q7_TEST_NOTICE="$root/notice"
failures=0
check() { if eval "$2"; then echo "ok: $1"; else echo "FAILED: $1"; failures=$((failures + 1)); fi; }

# A working directory is made and seeded; an edited preset file stays.
work="$root/home/Documents/Q7SAT"
mkdir -p "$work/lessons"
printf 'teacher lesson\n' > "$work/lessons/1.txt"
printf 'edited\n' > "$work/orbit_pa.csv"
HOME="$root/home" Q7SAT_WORK_DIR="$work" "$root/bin/q7sat"
check "the program starts in the working directory" '[ "$(cat "$root/started")" = "$work" ]'
check "the data files are copied" '[ "$(cat "$work/planets2.csv")" = globe ]'
check "an edited preset file is kept" '[ "$(cat "$work/orbit_pa.csv")" = edited ]'
check "the shipped lessons are put in place" '[ "$(cat "$work/lessons/2.txt")" = another ]'
check "a teacher's lesson of the same name is kept" '[ "$(cat "$work/lessons/1.txt")" = "teacher lesson" ]'
check "the new shipped lesson waits beside it" '[ "$(cat "$work/lessons/1.shipped.txt")" = "shipped lesson" ]'
check "no message" '[ ! -e "$root/notice" ]'
check "the new shipped presets wait beside an edited file" '[ "$(cat "$work/orbit_pa.shipped.csv")" = shipped ]'

# A preset file unchanged since an earlier version is updated.
cp "$root/old" "$work/orbit_pa.csv"
HOME="$root/home" Q7SAT_WORK_DIR="$work" "$root/bin/q7sat"
check "an unchanged old preset file is replaced" '[ "$(cat "$work/orbit_pa.csv")" = shipped ]'
check "and nothing waits beside it" '[ ! -e "$work/orbit_pa.shipped.csv" ]'

# A lesson unchanged since an earlier version is updated; once the teacher
# takes the new version, nothing waits beside it.
cp "$root/old-lesson" "$work/lessons/2.txt"
cp "$root/share/q7sat/lessons/1.txt" "$work/lessons/1.txt"
HOME="$root/home" Q7SAT_WORK_DIR="$work" "$root/bin/q7sat"
check "an unchanged old lesson is replaced" '[ "$(cat "$work/lessons/2.txt")" = another ]'
check "a lesson like the shipped one has nothing beside it" '[ ! -e "$work/lessons/1.shipped.txt" ]'

# A working directory under a plain file cannot be made, even by root.
rm -f "$root/started"
printf 'x' > "$root/file"
set +e
HOME="$root/home" Q7SAT_WORK_DIR="$root/file/Q7SAT" "$root/bin/q7sat" 2>/dev/null
status=$?
set -e
check "the launcher fails" '[ "$status" -ne 0 ]'
check "the program is not started" '[ ! -e "$root/started" ]'
check "the user is told why, in Japanese, with the folder" \
  'grep -q "作業フォルダを作成できません。" "$root/notice" && grep -q "$root/file/Q7SAT" "$root/notice"'

echo "launcher: $failures failed"
[ "$failures" -eq 0 ]
