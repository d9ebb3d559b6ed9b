#!/usr/bin/env bash
# Prints "<version> <path>" for each supported CPython found on PATH or under pyenv.
set -uo pipefail
for v in 3.11 3.10 3.8; do
    for cand in "$(command -v "python$v" 2>/dev/null)" "${PYENV_ROOT:-$HOME/.pyenv}"/versions/$v.*/bin/python$v; do
        [[ -n "$cand" && -x "$cand" ]] || continue
        if exe=$("$cand" -c 'import sys; print(sys.executable)' 2>/dev/null) && [[ -n "$exe" ]]; then
            echo "$v $exe"
            break
        fi
    done
done
exit 0
