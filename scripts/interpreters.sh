#!/usr/bin/env bash
# Prints "<version> <path>" for each supported CPython found on PATH or under pyenv.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
for v in 3.11 3.10 3.8; do
    exe=$("$here/python_path.sh" "python$v") && echo "$v $exe"
done
exit 0
