#!/usr/bin/env bash
# Builds and tests the package for every supported interpreter that is found. Under CI (CI=true) both
# 3.11 and 3.8 are required, and the sanitizer build, the wheel's proof (scripts/wheel_check.sh) and the
# formatting check run as well.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD=${BUILD:-build}
PYTHON=${PYTHON:-python3}
JOBS=${JOBS:-$(nproc)}
CI=${CI:-false}
summary=$(mktemp)
trap 'rm -f "$summary"' EXIT
export PEXALO_TEST_SUMMARY=$summary

scripts/setup.sh

build_and_test() { # folder python [cmake options...]
    local dir=$1 py=$2
    shift 2
    echo "== $dir ($py)"
    cmake -S . -B "$dir" -G Ninja -DPython_EXECUTABLE="$py" "$@" >/dev/null
    cmake --build "$dir" -j "$JOBS"
    # A suite that dies before it prints its count line still counts, as one failure.
    ctest --test-dir "$dir" --output-on-failure -j 2 || echo "ctest $dir: 0 passed, 1 failed" >>"$summary"
}

main_version=$("$PYTHON" -c 'import sys; print("%d.%d" % sys.version_info[:2])')
build_and_test "$BUILD" "$(command -v "$PYTHON")"

declare -A seen=(["$main_version"]=1)
while read -r version exe; do
    [[ -n "${seen[$version]:-}" ]] && continue
    seen[$version]=1
    build_and_test "$BUILD-py$version" "$exe"
done < <(scripts/interpreters.sh)
for version in 3.11 3.10 3.8; do
    [[ -n "${seen[$version]:-}" ]] || echo "skipped: no CPython $version found" | tee -a "$summary"
done

if [[ "$CI" == "true" ]]; then
    for version in 3.11 3.8; do
        [[ -n "${seen[$version]:-}" ]] || { echo "CI needs CPython $version" | tee -a "$summary"; echo "ci: 0 passed, 1 failed" >>"$summary"; }
    done
    sanitize_py=$(scripts/interpreters.sh | awk '$1 == "3.11" {print $2}')
    [[ -n "$sanitize_py" ]] && build_and_test "$BUILD-sanitize" "$sanitize_py" -DPEXALO_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug
    if BUILD=$BUILD PYTHON=$PYTHON JOBS=$JOBS scripts/wheel_check.sh; then echo "wheel: 1 passed, 0 failed" >>"$summary"; else echo "wheel: 0 passed, 1 failed" >>"$summary"; fi
    if scripts/check-format.sh; then echo "format: 1 passed, 0 failed" >>"$summary"; else echo "format: 0 passed, 1 failed" >>"$summary"; fi
fi

exec python3 scripts/summary.py "$summary"
