#!/usr/bin/env bash
# Builds the fuzz targets with clang and runs each for the given seconds.
#   fuzz/run.sh [SECONDS] [TARGET...]
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
top=$(dirname "$here")
build="${Q7_FUZZ_BUILD_DIR:-$top/build-fuzz}"
seconds="${1:-60}"
shift || true
targets=("$@")
[ ${#targets[@]} -eq 0 ] && targets=(numbers fields presets globe version_list lessons element_sets)

cmake -S "$here" -B "$build" -DCMAKE_CXX_COMPILER=clang++-14 >/dev/null
cmake --build "$build" -j "$(nproc)" >/dev/null

seeds() {
  case "$1" in
    presets) echo "$top/data/orbit_pa.csv" ;;
    globe) echo "$top/data/planets2.csv" ;;
    lessons) echo "$top"/data/lessons/*.txt ;;
    *) ;;
  esac
}

failed=()
for t in "${targets[@]}"; do
  corpus="$build/corpus/$t"
  mkdir -p "$corpus" "$build/findings/$t"
  cp -n "$here/corpus/$t/"* "$corpus/" 2>/dev/null || true
  for s in $(seeds "$t"); do cp -n "$s" "$corpus/"; done
  echo "== $t for ${seconds}s"
  # A finding ends this target's run; the others still run.
  if ! "$build/fuzz_$t" "$corpus" -max_total_time="$seconds" -timeout=5 -rss_limit_mb=2048 \
    -artifact_prefix="$build/findings/$t/" -print_final_stats=1 > "$build/$t.log" 2>&1; then
    failed+=("$t")
  fi
  grep -E 'ERROR|runtime error|stat::' "$build/$t.log" || true
done
if [ ${#failed[@]} -gt 0 ]; then
  echo "findings in: ${failed[*]} (see $build/findings/)"
  exit 1
fi
