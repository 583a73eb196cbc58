#!/usr/bin/env bash
# Installs everything the build, the programs and the tests need, from Debian's
# packages by name. Does nothing when all of it is already there. With --list it prints the
# package names, one a line, and installs nothing (scripts/check-deps.sh compares them with
# what the build finds).
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build ccache pkg-config
  qt6-base-dev qt6-base-dev-tools libqt6sql6-psql qt6-httpserver-dev qt6-websockets-dev
  qt6-translations-l10n
  libgtest-dev libgmock-dev libbenchmark-dev
  postgresql postgresql-contrib postgresql-client libpq-dev
  libxlsxwriter-dev poppler-utils python3-openpyxl python3-xlrd fonts-dejavu-core fonts-dejavu-extra
  libgmime-3.0-dev libgsf-1-dev libzip-dev libzint-dev libxml2-dev
  openssl curl libcurl4-openssl-dev xvfb xauth
  libssl-dev python3-pyftpdlib python3-openssl mariadb-server libqt6sql6-mysql
  qt6-charts-dev libqt6opengl6-dev shared-mime-info qt6-pdf-dev libfontconfig-dev
  dpkg-dev file desktop-file-utils
  # The fuzz tree (scripts/fuzz.sh): clang, its fuzzer runtime (only recommended by clang, so
  # named), and LLVM's binary tools and linker, which CMake takes with clang when they are there
  # (llvm-symbolizer puts file and line in a crash's stack).
  clang libclang-rt-14-dev llvm lld
)

if [[ ${1:-} == --list ]]; then
  printf '%s\n' "${PACKAGES[@]}"
  exit 0
fi

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if ((${#missing[@]} == 0)); then
  exit 0
fi

SUDO=""
if [[ $(id -u) -ne 0 ]]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
echo "Installerer: ${missing[*]}"
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
