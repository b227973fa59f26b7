#!/usr/bin/env bash
# Installs the Debian packages that building, testing and running need.
set -euo pipefail
pkgs=(build-essential cmake ninja-build pkg-config
      qt6-base-dev qt6-base-dev-tools libqt6sql6-sqlite libqt6sql6-psql libgl1-mesa-dev
      postgresql-15 postgresql-client-15 libpq-dev
      libsqlite3-dev sqlite3 libxlsxwriter-dev libharfbuzz-dev zlib1g-dev python3-openpyxl
      libgtest-dev libgmock-dev googletest libbenchmark-dev clang-format ccache
      poppler-utils fonts-dejavu-core fonts-liberation2 xvfb xauth
      qt6-translations-l10n)
missing=()
for p in "${pkgs[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if ((${#missing[@]})); then
  SUDO=""; [ "$(id -u)" -eq 0 ] || SUDO=sudo
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq "${missing[@]}" >/dev/null
fi
