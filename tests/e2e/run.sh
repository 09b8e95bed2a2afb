#!/usr/bin/env bash
# Drives the real program as a user would, in a virtual X display:
# splash, the new-version message, a default launch with its element set,
# start, the "at once" fire point, a circular second stage with its element
# set, close, quit. Checks the element files and a clean exit, and keeps
# screenshots of each step.
#
#   run.sh PROGRAM_DIR DATA_DIR ARTIFACT_DIR
set -euo pipefail
program_dir=$(cd "$1" && pwd)
data_dir=$(cd "$2" && pwd)
artifacts=$(mkdir -p "$3" && cd "$3" && pwd)

# A real X display, whatever platform the other tests use. The server picks
# a free display number itself and tells it once it accepts connections, so
# parallel runs and a slow start do not race.
export QT_QPA_PLATFORM=xcb
if [ -z "${DISPLAY:-}" ]; then
  displayfile=$(mktemp)
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$displayfile" 2>/dev/null &
  xvfb=$!
  for _ in $(seq 1 200); do
    [ -s "$displayfile" ] && break
    sleep 0.1
  done
  [ -s "$displayfile" ] || { echo "end-to-end: no virtual display" >&2; exit 1; }
  export DISPLAY=":$(cat "$displayfile")"
  rm -f "$displayfile"
  status=0
  bash "$0" "$@" || status=$?
  kill "$xvfb" 2>/dev/null || true
  exit "$status"
fi

work=$(mktemp -d)
home=$(mktemp -d)
trap 'rm -rf "$work" "$home"; [ -n "${pid:-}" ] && kill "$pid" 2>/dev/null || true' EXIT
cp "$data_dir/planets2.csv" "$data_dir/orbit_pa.csv" "$work/"
printf '人工衛星の軌道(q7-sat),4.9\r\n' > "$home/list.csv"

step=0
shot() {
  step=$((step + 1))
  import -window root "$artifacts/$(printf '%02d' "$step")-$1.png"
}
fail() {
  echo "end-to-end: $*" >&2
  shot failure || true
  exit 1
}
# Waits for a visible window whose title matches, prints its id.
window() {
  local id
  for _ in $(seq 1 100); do
    id=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n 1 || true)
    [ -n "$id" ] && { echo "$id"; return 0; }
    sleep 0.2
  done
  return 1
}
# Clicks at a point of a window's client area.
click() {
  xdotool mousemove --window "$1" "$2" "$3" click 1
  sleep 0.4
}

cd "$work"
HOME="$home" Q7SAT_VERSION_LIST_URL="file://$home/list.csv" "$program_dir/q7sat" &
pid=$!

window '^Q7 SAT \(galaxy\)$' >/dev/null || fail "no splash"
sleep 1
shot splash

box=$(window '^information$') || fail "no version message"
shot version-message
xdotool windowfocus --sync "$box" key Return
sleep 0.5

param=$(window '^Q7 SAT \(parameter\)$') || fail "no first-stage window"
shot first-stage
# The design area lies below the menu bar and the notice line: the window's
# height less the design height 425.
top=$(( $(xdotool getwindowgeometry "$param" | sed -n 's/.*Geometry: [0-9]*x\([0-9]*\).*/\1/p') - 425 ))
click "$param" 190 $((224 + top))   # TLE作成
click "$param" 240 $((364 + top))   # OK
# The default launch has its perigee at the ground: SGP4 has it decay, so
# the standard set is refused with its reason.
box=$(window '^information$') || fail "no message refusing the standard set"
shot standard-set-refused
xdotool windowfocus --sync "$box" key Return
sleep 0.5

trace=$(window '^Q7 SAT \(orbit\)$') || fail "no trace window"
shot trace-before-start
click "$trace" 30 658    # 即時点
click "$trace" 352 676   # start

stage2=$(window '^Q7 SAT \(parameter2\)$') || fail "the fire point did not open the second stage"
shot second-stage
click "$stage2" 38 230   # 円軌道創出速度
click "$stage2" 38 262   # TLE作成
click "$stage2" 172 316  # OK
box=$(window '^information$') || fail "no message refusing the second standard set"
xdotool windowfocus --sync "$box" key Return
sleep 3
shot flying-second-stage
xdotool search --onlyvisible --name '^Q7 SAT \(parameter2\)$' >/dev/null 2>&1 && fail "the second stage window stayed open"

click "$trace" 496 676   # close
sleep 0.5
xdotool search --onlyvisible --name '^Q7 SAT \(orbit\)$' >/dev/null 2>&1 && fail "the trace window stayed open"
click "$param" 240 $((396 + top))   # quit

for _ in $(seq 1 50); do
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.2
done
kill -0 "$pid" 2>/dev/null && fail "the program did not end"
wait "$pid" || fail "the program ended with status $?"
pid=

for n in 1 2; do
  f="$work/TLE_Q7_$n.txt"
  [ -f "$f" ] || fail "no $f"
  cp "$f" "$artifacts/"
  [ "$(wc -l < "$f")" -eq 3 ] || fail "$f does not have three lines"
  [ "$(grep -c $'\r$' "$f")" -eq 3 ] || fail "$f lines do not end in CR LF"
  head -n 1 "$f" | grep -q "^Q7 SAT #$n"$'\r$' || fail "$f has the wrong name line"
  for line in 2 3; do
    len=$(sed -n "${line}p" "$f" | tr -d '\r' | wc -c)
    [ "$len" -eq 70 ] || fail "$f line $line is not 69 characters"
  done
done
grep -q '^2 99992 ' "$work/TLE_Q7_2.txt" || fail "second element set has the wrong number"
for f in Q7SAT_1.tle Q7SAT_1.omm.xml Q7SAT_2.tle Q7SAT_2.omm.xml; do
  [ -e "$work/$f" ] && fail "a refused standard element set $f was written"
done
echo "end-to-end: 1 passed, 0 failed"
