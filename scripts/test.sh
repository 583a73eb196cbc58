#!/usr/bin/env bash
# The test command: installs what is missing, builds, starts PostgreSQL and runs ctest
# offscreen. Extra arguments go to ctest (such as -R logging). OSTREL_JOBS limits the
# parallel build and test jobs (default: one build job per core, at most 8 test programs).
#
# With --sanitize as the first argument the suite is built into build-asan/ with
# AddressSanitizer and UndefinedBehaviorSanitizer and run there; a report fails its test.
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD="$ROOT/build"
SANITIZE=()
if [[ ${1:-} == --sanitize ]]; then
  shift
  BUILD="$ROOT/build-asan"
  SANITIZE=(--sanitize)
  export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:strict_string_checks=1:detect_stack_use_after_return=1"
  export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
  export LSAN_OPTIONS="suppressions=$ROOT/scripts/lsan.supp:print_suppressions=0"
fi
"$ROOT/scripts/install-deps.sh"
"$ROOT/scripts/build.sh" "${SANITIZE[@]}"
"$ROOT/scripts/start-db.sh"
# shellcheck disable=SC1091
source "$ROOT/var/pgenv.sh"
export QT_QPA_PLATFORM=offscreen
# At most 8 programs at once by default: each copies the demo database when it starts, and
# more copies at once than that keep the server's disk busy past the programs' time-outs.
JOBS=${OSTREL_JOBS:-$(( $(nproc) < 8 ? $(nproc) : 8 ))}
ctest --test-dir "$BUILD" --output-on-failure -j "$JOBS" "$@"
