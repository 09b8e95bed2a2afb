#!/usr/bin/env bash
# Set-up, build, run and test of Q7 SAT on Debian 12.
#   scripts/q7sat.sh run    install what is missing, build, start the program
#   scripts/q7sat.sh test   install what is missing, build, run every test
# and, for continuous integration:
#   scripts/q7sat.sh sanitize   the tests again, built with AddressSanitizer and UBSan
#   scripts/q7sat.sh tidy       clang-tidy over src/ and app/
#   scripts/q7sat.sh package    the Debian package, installed and started once
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build="${Q7_BUILD_DIR:-$here/build}"
work="${Q7_WORK_DIR:-$build/work}"

packages=(
  build-essential cmake pkg-config dpkg-dev
  qt6-base-dev libgl-dev qt6-translations-l10n
  libgtest-dev libgmock-dev libbenchmark-dev libcurl4-openssl-dev liberfa-dev python3-sgp4 python3-skyfield python3-ephem zlib1g-dev
  fonts-ipafont-gothic fonts-noto-cjk
  xvfb xauth tzdata xdotool imagemagick openbox
  clang-tidy
)

install_missing() {
  local missing=()
  for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  local sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

build_all() {
  cmake -S "$here" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_EXPORT_COMPILE_COMMANDS=ON >/dev/null
  cmake --build "$build" -j "$(nproc)"
}

seed_work_dir() {
  local seed="$here/scripts/q7sat-seed.sh"
  mkdir -p "$work"
  # The shipped lessons: an unchanged old copy is updated, an edited one kept
  # with the new one beside it; every copy goes through a temporary beside
  # its target (q7sat-seed.sh), so a full disk leaves no broken file.
  sh "$here/scripts/q7sat-lessons.sh" "$here/data/lessons" "$here/data/lessons.history" "$work/lessons" >&2
  # The data files the program reads; a preset file edited by hand is kept,
  # one unchanged since an earlier version is updated.
  if compgen -G "$here/data/*.csv" >/dev/null; then
    for f in "$here"/data/*.csv; do
      case "$(basename "$f")" in
        orbit_pa.csv) sh "$here/scripts/q7sat-presets.sh" "$f" "$here/data/orbit_pa.history" "$work" >&2 ;;
        *) sh "$seed" copy "$f" "$work/$(basename "$f")" ;;
      esac
    done
  fi
}

case "${1:-}" in
  run)
    install_missing
    build_all
    seed_work_dir
    cd "$work"
    exec "$build/q7sat"
    ;;
  test)
    install_missing
    build_all
    cd "$build"
    QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j "$(nproc)"
    ;;
  sanitize)
    install_missing
    asan="${Q7_ASAN_BUILD_DIR:-$here/build-asan}"
    cmake -S "$here" -B "$asan" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQ7_SANITIZE=ON -DQ7_BUILD_BENCH=OFF >/dev/null
    cmake --build "$asan" -j "$(nproc)"
    cd "$asan"
    # Any report fails the run: UBSan stops at the first error, ASan and
    # LeakSanitizer exit non-zero.
    QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=1:abort_on_error=0 \
      UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
      ctest --output-on-failure -j "$(nproc)" -LE e2e
    ;;
  tidy)
    install_missing
    build_all
    run-clang-tidy -p "$build" -quiet -j "$(nproc)" "$here/src/" "$here/app/"
    ;;
  package)
    install_missing
    build_all
    (cd "$build" && rm -f q7sat_*.deb && cpack >/dev/null)
    sudo=""
    [ "$(id -u)" -ne 0 ] && sudo="sudo"
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "$build"/q7sat_*.deb >/dev/null
    home=$(mktemp -d)
    # The installed launcher seeds a working directory and starts the program.
    set +e
    HOME="$home" timeout 8 xvfb-run -a q7sat
    status=$?
    set -e
    [ "$status" -eq 124 ] || { echo "the installed program ended early ($status)" >&2; exit 1; }
    [ -f "$home/Documents/Q7SAT/orbit_pa.csv" ] && [ -f "$home/Documents/Q7SAT/planets2.csv" ] ||
      { echo "the launcher did not seed the working directory" >&2; exit 1; }
    rm -rf "$home"
    echo "package: installed and started"
    ;;
  *)
    echo "usage: $0 run|test|sanitize|tidy|package" >&2
    exit 2
    ;;
esac
