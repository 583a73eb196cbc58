#!/usr/bin/env bash
# Builds the libFuzzer targets of the readers of outside files into build-fuzz/ (Debian's
# clang, OSTREL_FUZZ, RelWithDebInfo) and runs them all side by side, each for
# OSTREL_FUZZ_SECONDS (default 50) from its seed files and what earlier runs found. A crash, an
# input that runs longer than 10 s, or a program that grows past 1 GB fails the run: the
# script then prints the target, the end of its output and the path of the input that did it,
# and exits with 1. OSTREL_JOBS limits the parallel build jobs (default: one per core).
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD="$ROOT/build-fuzz"
SECONDS_EACH=${OSTREL_FUZZ_SECONDS:-50}

CC=clang CXX=clang++ cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DOSTREL_FUZZ=ON >/dev/null
cmake --build "$BUILD" --target fuzz_targets --parallel "${OSTREL_JOBS:-$(nproc)}"

# Qt keeps a few objects until the program ends; the suite's leak suppressions cover them.
export LSAN_OPTIONS="suppressions=$ROOT/scripts/lsan.supp:print_suppressions=0"
export QT_QPA_PLATFORM=offscreen

RUNS="$BUILD/fuzz-runs"
mkdir -p "$RUNS"
names=()
pids=()
while IFS=$'\t' read -r name program seeds; do
  [[ -n $name ]] || continue
  # New inputs go into the corpus folder, which the next run starts from; the seeds are only read.
  corpus="$RUNS/$name/corpus"
  artifacts="$RUNS/$name/found"
  mkdir -p "$corpus" "$artifacts"
  rm -f "$artifacts"/*
  "$program" -max_total_time="$SECONDS_EACH" -rss_limit_mb=1024 -timeout=10 -print_final_stats=1 \
    -artifact_prefix="$artifacts/" "$corpus" "$seeds" >"$RUNS/$name/log" 2>&1 &
  names+=("$name")
  pids+=("$!")
done <"$BUILD/fuzz-targets.txt"

failed=0
for i in "${!names[@]}"; do
  name=${names[$i]}
  if wait "${pids[$i]}"; then
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$RUNS/$name/log")
    echo "$name: ${runs:-?} kjøringer uten feil"
  else
    failed=1
    echo "FEIL: $name stoppet (se $RUNS/$name/log):" >&2
    tail -n 40 "$RUNS/$name/log" >&2
    for input in "$RUNS/$name/found"/*; do
      [[ -e $input ]] && echo "FEIL: $name: inndata som gir feilen: $input" >&2
    done
  fi
done
exit "$failed"
