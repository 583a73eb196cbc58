#!/usr/bin/env bash
# Configures and builds everything into build/ (Ninja, ccache). OSTREL_JOBS limits the
# parallel jobs (default: one per core).
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
cmake -S "$ROOT" -B "$ROOT/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$ROOT/build" --parallel "${OSTREL_JOBS:-$(nproc)}"
