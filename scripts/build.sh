#!/usr/bin/env bash
# Configures and builds everything into build/ (Ninja, ccache). OSTREL_JOBS limits the
# parallel jobs (default: one per core). With --sanitize it builds into build-asan/ with
# AddressSanitizer and UndefinedBehaviorSanitizer instead; build/ is left as it is.
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD="$ROOT/build"
EXTRA=()
if [[ ${1:-} == --sanitize ]]; then
  BUILD="$ROOT/build-asan"
  EXTRA=(-DOSTREL_SANITIZE=ON)
fi
cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${EXTRA[@]}" >/dev/null
cmake --build "$BUILD" --parallel "${OSTREL_JOBS:-$(nproc)}"
