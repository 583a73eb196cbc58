#!/usr/bin/env bash
# The test command: installs what is missing, builds, starts PostgreSQL and runs ctest
# offscreen. Extra arguments go to ctest (such as -R logging). OSTREL_JOBS limits the
# parallel build and test jobs (default: one per core).
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
"$ROOT/scripts/install-deps.sh"
"$ROOT/scripts/build.sh"
"$ROOT/scripts/start-db.sh"
# shellcheck disable=SC1091
source "$ROOT/var/pgenv.sh"
export QT_QPA_PLATFORM=offscreen
ctest --test-dir "$ROOT/build" --output-on-failure -j "${OSTREL_JOBS:-$(nproc)}" "$@"
