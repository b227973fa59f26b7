#!/usr/bin/env bash
# Builds everything with AddressSanitizer and UndefinedBehaviorSanitizer and
# runs every test. Usage: scripts/test.sh [build-dir]
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$here/build-asan}
"$here/scripts/install-deps.sh"
"$here/scripts/format.sh" --check
cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DKORVA_SANITIZE=ON >/dev/null
cmake --build "$build" -j"$(nproc)"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export QT_QPA_PLATFORM=offscreen
# --repeat until-pass:2: LeakSanitizer's tracer now and then crashes while it
# stops the threads at a test program's exit ("LeakSanitizer has encountered a
# fatal error" after every test passed); such a program runs once more. A test
# that fails twice fails the run.
cd "$build" && ctest --output-on-failure -j"$(nproc)" --timeout 600 --repeat until-pass:2
