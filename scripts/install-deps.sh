#!/usr/bin/env bash
# Installs what the program, its tests and its benchmarks need on Debian 12 (run as root or with sudo).
set -euo pipefail
SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO="sudo"
pkgs="cmake ninja-build g++ pkg-config qt6-base-dev libcurl4-openssl-dev libsimpleini-dev libgtest-dev
  libbenchmark-dev fonts-dejavu-core qt6-translations-l10n openssl python3-aiosmtpd python3-dbfread
  libdbd-xbase-perl poppler-utils clang libclang-rt-14-dev"
missing=""
for p in $pkgs; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
done
if [ -n "$missing" ]; then
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y --no-install-recommends $missing
fi
