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
# A configure that finds a new header of a target may leave Ninja's moc step of that target
# looking up to date (its stamp is newer than every input it knew), and the link then misses
# the new class's meta-object: a target whose moc settings are newer than its stamp runs it.
while IFS= read -r info; do
  target=$(basename "$(dirname "$info")" .dir)
  stamp="${info%/CMakeFiles/*}/$target/timestamp"
  if [[ -f $stamp && $info -nt $stamp ]]; then rm -f "$stamp"; fi
done < <(find "$BUILD" -path '*_autogen.dir/AutogenInfo.json')
cmake --build "$BUILD" --parallel "${OSTREL_JOBS:-$(nproc)}"
