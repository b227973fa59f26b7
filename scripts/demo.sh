#!/usr/bin/env bash
# Builds korva and runs the main job on the embedded demo database: the ERP
# host stand-in with the report in its menu, or, without a display, the
# report itself into korva-demo.pdf.
# Usage: scripts/demo.sh [options of korva host, or of korva report without a display]
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=$here/build-release
"$here/scripts/install-deps.sh"
cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKORVA_BUILD_TESTS=OFF -DKORVA_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" -j"$(nproc)" --target korva faturamento_agente
korva=$build/src/apps/korva/korva
db=$here/korva-demo.db
if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
    exec "$korva" host --db "$db" "$@"
fi
# No display: the same report, run headless into a PDF.
[ -e "$db" ] || "$korva" demo-db --out "$db"
out=$here/korva-demo.pdf
"$korva" report --db "$db" --empresa 0 --de 01/01/2000 --ate 31/12/2099 --quebra-cliente \
    --pdf "$out" "$@"
echo "No display: the report of every company with a client break is in $out"
