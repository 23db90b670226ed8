#!/usr/bin/env bash
# Installs what is missing, builds everything warning-free (-Werror: the
# programs, tools, benchmarks and tests) under AddressSanitizer with
# UndefinedBehaviorSanitizer, and runs every test.
# test.sh [build-dir [extra cmake arguments...]]
#
# One build serves as the warning gate and the sanitizer run, so that no
# test runs twice. -Og keeps the warnings that need the optimiser's data
# flow (maybe-uninitialized and the like) and the tests quick, at little
# more compile time than -O0; -g1 gives the reports their source lines.
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
BUILD="${1:-$ROOT/build-test}"; shift || true
"$ROOT/scripts/install-deps.sh"
start=$SECONDS
"$ROOT/scripts/build.sh" "$BUILD" -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-Og -g1" \
  -DORVANE_WERROR=ON -DORVANE_SANITIZE=address "$@"
echo "=== built in $((SECONDS - start)) s ==="
start=$SECONDS
cd "$BUILD"
status=0
QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --output-on-failure --parallel "$(nproc)" || status=$?
echo "=== tests ran in $((SECONDS - start)) s ==="
exit $status
