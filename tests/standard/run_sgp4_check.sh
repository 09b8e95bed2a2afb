#!/usr/bin/env bash
# Runs the SGP4 check with a Python that has Debian's python3-sgp4: that is
# installed for the system's own interpreter, which need not be the first
# python3 on PATH.
#   run_sgp4_check.sh Q7ORBIT WORKDIR PRESETS.csv
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
for python in /usr/bin/python3 "$(command -v python3 || true)"; do
  [ -x "$python" ] || continue
  if "$python" -c 'import sgp4.api, sgp4.omm' 2>/dev/null; then
    exec "$python" "$here/sgp4_check.py" "$@"
  fi
done
echo "sgp4: no Python with the sgp4 module (Debian package python3-sgp4)" >&2
exit 1
