#!/usr/bin/env bash
# Builds korva and runs the main job on the embedded demo database.
# Usage: scripts/demo.sh
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=$here/build-release
"$here/scripts/install-deps.sh"
cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKORVA_BUILD_TESTS=OFF -DKORVA_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" -j"$(nproc)" --target korva faturamento_agente
exec "$build/src/apps/korva/korva" host --db "$here/korva-demo.db" "$@"
