#!/usr/bin/env bash
# Installs every Debian package the project needs to build, run and test.
# Kept in one list so that the run and test commands stay in step.
set -euo pipefail
PACKAGES=(
  build-essential cmake ninja-build ccache
  qt6-base-dev qt6-base-dev-tools qt6-tools-dev qt6-tools-dev-tools qt6-l10n-tools
  qt6-pdf-dev libqt6svg6 qt6-translations-l10n
  qt6-charts-dev libqt6charts6 libqt6opengl6-dev qt6-svg-dev
  libcjson-dev
  libgl-dev
  fonts-dejavu-core fonts-liberation2
  xvfb xauth xdotool
  dpkg-dev desktop-file-utils lintian
  clang libclang-rt-dev
  tftpd-hpa curl iproute2
  rst2pdf poppler-utils
)
missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  export DEBIAN_FRONTEND=noninteractive
  apt-get update
  apt-get install -y --no-install-recommends "${missing[@]}"
fi
