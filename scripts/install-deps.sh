#!/usr/bin/env bash
# Installs the Debian packages that the build, the program and the tests need.
# Idempotent: when every package is already installed it only checks and returns.
set -euo pipefail

PACKAGES=(
  g++ cmake ninja-build pkg-config lld
  googletest libgtest-dev libgmock-dev
  unixodbc unixodbc-dev tdsodbc libsqliteodbc libsqlite3-dev sqlite3
  libssl-dev openssl
  libcurl4-openssl-dev libpugixml-dev
  qt6-base-dev libxcb1-dev qt6-translations-l10n libcairo2-dev libpango1.0-dev libxlsxwriter-dev
  libcups2-dev libzint-dev cups poppler-utils zbar-tools unzip
  fonts-nanum xvfb xauth xdotool openbox icewm fluxbox x11-utils locales
  libxcb-xtest0-dev libxcb-damage0-dev
  python3 python3-openpyxl
  clang libclang-rt-14-dev
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then
  SUDO="sudo"
fi

echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -q
$SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
