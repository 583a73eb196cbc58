#!/usr/bin/env bash
# The test command: installs what is missing, builds, starts a PostgreSQL cluster of the
# run's own (scripts/test-cluster.sh) and runs ctest offscreen; a whole run then runs the fuzz
# targets (scripts/fuzz.sh). Extra arguments go to ctest (such as -R logging). OSTREL_JOBS limits the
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
# The run's own PostgreSQL cluster under the build tree, stopped and removed however the run
# ends. Variables that would point the tests at another server or database go.
unset PGHOST PGHOSTADDR PGPORT PGUSER PGDATABASE PGSERVICE PGPASSWORD PGPASSFILE
CLUSTER="$BUILD/test-pg"
trap '"$ROOT/scripts/test-cluster.sh" stop "$CLUSTER"' EXIT
eval "$("$ROOT/scripts/test-cluster.sh" start "$CLUSTER")"
export OSTREL_TEST_CLUSTER=own
export QT_QPA_PLATFORM=offscreen
# At most 8 programs at once by default: each copies the demo database when it starts, and
# more copies at once than that keep the server's disk busy past the programs' time-outs.
JOBS=${OSTREL_JOBS:-$(( $(nproc) < 8 ? $(nproc) : 8 ))}
status=0
ctest --test-dir "$BUILD" --output-on-failure -j "$JOBS" "$@" || status=$?
# A whole run (no ctest arguments, not the sanitizer build) also builds the fuzz targets of the
# readers of outside files in a tree of their own and runs them for about a minute.
if ((${#SANITIZE[@]} == 0 && $# == 0)); then
  "$ROOT/scripts/fuzz.sh" || status=1
fi
exit "$status"
