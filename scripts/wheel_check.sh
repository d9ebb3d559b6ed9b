#!/usr/bin/env bash
# Proves the wheel: builds it from the checkout (in BUILD-wheel, kept for the next run), installs it into a
# new virtual environment outside the source tree, and runs scripts/wheel_smoke.py there from a folder
# outside the tree, so that nothing of the checkout or of a build folder can be imported by accident.
set -euo pipefail
cd "$(dirname "$0")/.."
source=$(pwd)
BUILD=${BUILD:-build}
PYTHON=${PYTHON:-python3}
JOBS=${JOBS:-$(nproc)}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

echo "== wheel ($PYTHON)"
PEXALO_BUILD_JOBS=$JOBS "$PYTHON" -m pip wheel --no-build-isolation --no-deps --no-index --quiet \
    --config-settings "build-dir=$source/$BUILD-wheel" --wheel-dir "$work/dist" .
"$PYTHON" -m venv "$work/env"
"$work/env/bin/python" -m pip install --no-index --no-deps --quiet "$work"/dist/pexalo_svg-*.whl
mkdir "$work/run"
cp scripts/wheel_smoke.py "$work/run/"
cd "$work/run"
env -u PYTHONPATH "$work/env/bin/python" -I wheel_smoke.py
