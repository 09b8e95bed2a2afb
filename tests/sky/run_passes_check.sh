#!/usr/bin/env bash
# Runs the pass check with a Python that has Debian's python3-skyfield (it is
# installed for the system's own interpreter, which need not be the first
# python3 on PATH).
#   run_passes_check.sh Q7ORBIT WORKDIR
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
for python in /usr/bin/python3 "$(command -v python3 || true)"; do
  [ -x "$python" ] || continue
  if "$python" -c 'import skyfield.api' 2>/dev/null; then
    exec "$python" "$here/passes_check.py" "$@"
  fi
done
echo "passes: no Python with skyfield (Debian package python3-skyfield)" >&2
exit 1
