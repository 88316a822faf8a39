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
  libreoffice-dev
  $(dpkg-query -W -f='${Status}' libreoffice-calc 2>/dev/null | grep -q "install ok installed" \
      && echo libreoffice-calc || echo libreoffice-calc-nogui)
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
