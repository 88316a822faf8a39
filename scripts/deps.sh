#!/usr/bin/env bash
# Installs, from the distribution's packages, everything the build, the program and the tests need.
# Quiet and quick when everything is already there.
set -euo pipefail
packages=(
  build-essential cmake pkg-config
  qt6-base-dev qt6-base-dev-tools libqt6sql6-sqlite libqt6sql6-psql libgl-dev qt6-translations-l10n libpq-dev
  libsqlite3-dev libsodium-dev
  postgresql
  fonts-noto-cjk fonts-liberation2 poppler-utils
  xvfb openbox wmctrl xdotool
  # The desktop Calc, whose window shows an exported workbook; the tests run it headless. It
  # replaces the windowless build (libreoffice-calc-nogui), with which an export shows nothing.
  libreoffice-dev libreoffice-calc
  ${ORVELLA_EXTRA_PACKAGES:-}
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $sudo apt-get update -q
  $sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
fi
