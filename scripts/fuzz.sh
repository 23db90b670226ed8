#!/usr/bin/env bash
# fuzz.sh [seconds [target...]]: builds the fuzz targets of tests/fuzz with
# clang and libFuzzer into build-fuzz/ and runs each for the given seconds
# (60 by default), every target by default. Each starts from its seed
# corpus in git and keeps what it finds in build-fuzz/corpus/<target>; an
# input that breaks an invariant is written to build-fuzz/crashes/.
# A target that finds something does not stop the others: every target
# runs, the end lists what each found, and the exit status is 1 when any
# target found something (or could not run).
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
SECONDS_EACH="${1:-60}"
shift || true
BUILD="$ROOT/build-fuzz"
ORVANE_FUZZ=ON "$ROOT/scripts/install-deps.sh"
cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
  -DORVANE_FUZZ=ON -DORVANE_BENCH=OFF
cmake --build "$BUILD" --parallel "$(nproc)" --target orvane_fuzzers
targets=("$@")
if ((${#targets[@]} == 0)); then
  for seeds in "$ROOT"/tests/fuzz/corpus/*/; do targets+=("$(basename "$seeds")"); done
fi
mkdir -p "$BUILD/crashes"
# What this run writes into crashes/ is newer than this mark.
mark="$(mktemp)"
trap 'rm -f "$mark"' EXIT
findings=()
for target in "${targets[@]}"; do
  echo "=== fuzzing $target for $SECONDS_EACH s ==="
  fuzzer="$BUILD/tests/fuzz/fuzz_$target"
  if [ ! -x "$fuzzer" ]; then
    findings+=("$target: no such fuzz target")
    continue
  fi
  mkdir -p "$BUILD/corpus/$target"
  # Firmware files with a DSP image are a quarter of a megabyte.
  max_len=65536
  if [ "$target" = Firmware ]; then max_len=400000; fi
  status=0
  QT_QPA_PLATFORM=offscreen "$fuzzer" -max_total_time="$SECONDS_EACH" \
    -max_len="$max_len" -artifact_prefix="$BUILD/crashes/$target-" -print_final_stats=1 \
    "$BUILD/corpus/$target" "$ROOT/tests/fuzz/corpus/$target" || status=$?
  if ((status != 0)); then
    inputs="$(find "$BUILD/crashes" -maxdepth 1 -type f -name "$target-*" -newer "$mark" | sort | paste -sd " " -)"
    findings+=("$target: exit status $status; ${inputs:-no input written}")
  fi
done

echo "=== fuzzing summary: ${#targets[@]} target(s), $SECONDS_EACH s each ==="
if ((${#findings[@]} == 0)); then
  echo "nothing found"
  exit 0
fi
for finding in "${findings[@]}"; do echo "FOUND $finding"; done
exit 1
