#!/usr/bin/env bash
# Runs tests of a GoogleTest program as an ordinary user, so that tests of
# refused access (error 70) run rather than skip when the suite runs as
# root. The program is copied into a folder that user owns, which is also
# its temporary folder. Fails when any selected test is skipped.
#   unprivileged.sh PROGRAM FILTER
set -euo pipefail
program=$1
filter=$2
if [ "$(id -u)" -ne 0 ]; then
  exec "$program" --gtest_filter="$filter"
fi
user=nobody
group=$(id -gn "$user")
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
cp "$program" "$dir/tests"
mkdir "$dir/tmp"
chown -R "$user:$group" "$dir"
chmod 0755 "$dir"
out=$(cd "$dir" && TMPDIR="$dir/tmp" setpriv --reuid="$user" --regid="$group" --clear-groups \
  "$dir/tests" --gtest_filter="$filter" 2>&1) && status=0 || status=$?
echo "$out"
if grep -q '^\[  SKIPPED \]' <<<"$out"; then
  echo "unprivileged: a test was skipped" >&2
  exit 1
fi
exit "$status"
