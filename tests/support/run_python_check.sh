#!/usr/bin/env bash
# Runs a check written in Python with an interpreter that has the Debian
# package it compares against: those are installed for the system's own
# interpreter, which need not be the first python3 on PATH.
#   run_python_check.sh NAME IMPORTS PACKAGE SCRIPT [ARGUMENTS...]
# NAME starts the check's lines, IMPORTS is the Python statement that needs
# the package, PACKAGE names it for the message when no interpreter has it.
set -euo pipefail
name=$1 imports=$2 package=$3 script=$4
shift 4
for python in /usr/bin/python3 "$(command -v python3 || true)"; do
  [ -x "$python" ] || continue
  if "$python" -c "$imports" 2>/dev/null; then
    exec "$python" "$script" "$@"
  fi
done
echo "$name: no Python with $package (Debian package $package)" >&2
exit 1
