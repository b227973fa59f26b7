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
# intercept_tls_get_addr=0: GCC 12's sanitizer runtime mistakes some dynamic
# TLS blocks for an old glibc layout and its leak tracer then crashes at exit
# ("Tracer caught signal 11", about every second run of a test that prints).
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:intercept_tls_get_addr=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export QT_QPA_PLATFORM=offscreen
# The PostgreSQL tests run on a private server of this build; they fail
# (never skip) when KORVA_TEST_PG is missing.
trap '"$here/scripts/pg-server.sh" stop "$build/pg-server"' EXIT
KORVA_TEST_PG=$("$here/scripts/pg-server.sh" start "$build/pg-server")
export KORVA_TEST_PG
cd "$build" && ctest --output-on-failure -j"$(nproc)" --timeout 600
