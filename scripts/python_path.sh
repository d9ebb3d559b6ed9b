#!/usr/bin/env bash
# Prints the real path of the interpreter NAME (python3, python3.8, a path): the one on PATH when it runs,
# else that of a pyenv version that has it, since pyenv's shim of a version that is not selected fails.
# Prints nothing and fails when none runs.
set -uo pipefail
name=$1
for cand in "$(command -v "$name" 2>/dev/null)" "${PYENV_ROOT:-$HOME/.pyenv}"/versions/*/bin/"$name"; do
    [[ -n "$cand" && -x "$cand" ]] || continue
    if exe=$("$cand" -c 'import sys; print(sys.executable)' 2>/dev/null) && [[ -n "$exe" ]]; then
        echo "$exe"
        exit 0
    fi
done
exit 1
