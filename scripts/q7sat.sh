#!/usr/bin/env bash
# Set-up, build, run and test of Q7 SAT on Debian 12.
#   scripts/q7sat.sh run    install what is missing, build, start the program
#   scripts/q7sat.sh test   install what is missing, build, run every test
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build="${Q7_BUILD_DIR:-$here/build}"
work="${Q7_WORK_DIR:-$build/work}"

packages=(
  build-essential cmake pkg-config
  qt6-base-dev libgl-dev
  libgtest-dev libgmock-dev libbenchmark-dev libcurl4-openssl-dev
  fonts-ipafont-gothic fonts-noto-cjk
  xvfb xauth tzdata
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
  cmake -S "$here" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  cmake --build "$build" -j "$(nproc)"
}

seed_work_dir() {
  mkdir -p "$work"
  # The data files the program reads; a preset file edited by hand is kept.
  if compgen -G "$here/data/*" >/dev/null; then
    for f in "$here"/data/*; do
      case "$(basename "$f")" in
        orbit_pa.csv) cp -n "$f" "$work/" ;;
        *) cp "$f" "$work/" ;;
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
  *)
    echo "usage: $0 run|test" >&2
    exit 2
    ;;
esac
