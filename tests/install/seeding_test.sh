#!/usr/bin/env bash
# Seeding on a full disk: the installed launcher in a prefix of its own, its
# working directory on a tmpfs of a few kilobytes mounted in a private mount
# namespace (as root, or as an ordinary user in a user namespace), and
# q7orbit writing into the same full file system.
#   seeding_test.sh LAUNCHER Q7ORBIT
set -euo pipefail
launcher=$(readlink -f "$1")
q7orbit=$(readlink -f "$2")
if [ "${Q7_SEEDING_INSIDE:-}" != 1 ]; then
  flags=(--mount)
  [ "$(id -u)" -eq 0 ] || flags=(--user --map-root-user --mount)
  exec env Q7_SEEDING_INSIDE=1 unshare "${flags[@]}" bash "$0" "$@"
fi
mount --make-rprivate / 2>/dev/null || true
root=$(mktemp -d)
trap 'umount "$root/home" 2>/dev/null || true; rm -rf "$root"' EXIT
mkdir -p "$root/bin" "$root/lib/q7sat" "$root/share/q7sat/data" "$root/share/q7sat/lessons" "$root/home"
cp "$launcher" "$root/bin/q7sat"
cp "$(dirname "$launcher")/q7sat-presets.sh" "$(dirname "$launcher")/q7sat-seed.sh" \
  "$(dirname "$launcher")/q7sat-lessons.sh" "$root/lib/q7sat/"
: > "$root/share/q7sat/lessons.history"
: > "$root/share/q7sat/orbit_pa.history"
# Shipped files of some size, so that a few kilobytes cannot hold them.
for i in $(seq 1 200); do echo "preset $i,35,0,0,137,0,0,0,10,30,0"; done > "$root/share/q7sat/data/orbit_pa.csv"
for i in $(seq 1 400); do echo "globe line $i,1,2,3"; done > "$root/share/q7sat/data/planets2.csv"
for i in $(seq 1 100); do echo "lesson line $i"; done > "$root/share/q7sat/lessons/1.txt"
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
start() {
  rm -f "$root/started" "$root/notice"
  set +e
  HOME="$root/home" Q7SAT_WORK_DIR="$work" "$root/bin/q7sat" 2> "$root/stderr"
  status=$?
  set -e
}
shipped() { cmp -s "$root/share/q7sat/$1" "$2"; }
no_temporaries() { [ -z "$(find "$work" -name '.*.??????' -print -quit)" ]; }

mount -t tmpfs -o size=64k tmpfs "$root/home"
work="$root/home/Q7SAT"
# Fill the disk but for a little, then start for the first time.
dd if=/dev/zero of="$root/home/filler" bs=1k count=128 2>/dev/null || true
start
check "the first start on a full disk fails" '[ "$status" -ne 0 ] && [ ! -e "$root/started" ]'
check "and says why: the disk is full" 'grep -q "ディスクの空きがありません" "$root/notice"'
check "no empty or cut data file is left" \
  '[ ! -e "$work/orbit_pa.csv" ] || shipped data/orbit_pa.csv "$work/orbit_pa.csv"; [ ! -e "$work/planets2.csv" ] || shipped data/planets2.csv "$work/planets2.csv"'
check "no temporary is left" no_temporaries

# q7orbit into the same full disk: the cause named, the old file kept.
echo old > "$root/home/old.tle" 2>/dev/null || true
set +e
# A low orbit, whose standard set is written (the default launch's is refused).
"$q7orbit" --lat 30:24:00 --lon 130:58:00 --alt 300 --speed 7.75 --azimuth 0 --tle "$root/home/orbit.tle" \
  > /dev/null 2> "$root/q7orbit.err"
orbit_status=$?
set -e
check "q7orbit on a full disk fails" '[ "$orbit_status" -ne 0 ]'
check "and names the cause" 'grep -q "orbit.tle に軌道要素を保存できませんでした。(61: ディスクの空きがありません)" "$root/q7orbit.err"'

# Space again: the next start seeds whole files.
rm -f "$root/home/filler"
start
check "with space the start succeeds" '[ "$status" -eq 0 ] && [ -e "$root/started" ]'
check "the presets are the shipped ones, whole" 'shipped data/orbit_pa.csv "$work/orbit_pa.csv"'
check "the globe model is whole" 'shipped data/planets2.csv "$work/planets2.csv"'
check "the lesson is whole" 'shipped lessons/1.txt "$work/lessons/1.txt"'
check "new files get the ordinary mode" '[ "$(stat -c %a "$work/planets2.csv")" = 644 ]'

# What a copy cut off by an earlier full disk left: kept, the shipped file
# put beside it, and said.
: > "$work/orbit_pa.csv"
: > "$work/lessons/1.txt"
start
check "an empty preset file is kept" '[ ! -s "$work/orbit_pa.csv" ]'
check "the shipped presets wait beside it" 'shipped data/orbit_pa.csv "$work/orbit_pa.shipped.csv"'
check "an empty lesson is kept" '[ ! -s "$work/lessons/1.txt" ]'
check "the shipped lesson waits beside it" 'shipped lessons/1.txt "$work/lessons/1.shipped.txt"'
check "the damage is said" 'grep -q "1.txt が壊れています" "$root/stderr" && grep -q "orbit_pa.csv が壊れています" "$root/stderr"'
rm -f "$work/orbit_pa.shipped.csv"
head -c 1000 "$root/share/q7sat/data/orbit_pa.csv" > "$work/orbit_pa.csv"
start
check "a preset file cut within a line is damaged" 'grep -q "orbit_pa.csv が壊れています" "$root/stderr"'
head -n 5 "$root/share/q7sat/data/orbit_pa.csv" > "$work/orbit_pa.csv"
start
check "one ending at a line end is a teacher's edit, kept without alarm" \
  '! grep -q "orbit_pa.csv が壊れています" "$root/stderr" && [ "$(wc -l < "$work/orbit_pa.csv")" -eq 5 ]'

echo "seeding: $failures failed"
[ "$failures" -eq 0 ]
