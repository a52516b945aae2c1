#!/usr/bin/env bash
# Installs everything the build, the program and the tests need. Safe to run again.
set -euo pipefail

pkgs=(
  g++ cmake ninja-build ccache make pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-serialport-dev libgl-dev
  libcups2-dev cups cups-client cups-daemon
  libzint-dev libxlsxwriter-dev
  firebird3.0-server-core firebird3.0-server firebird3.0-utils firebird-dev
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xdotool x11-apps imagemagick x11vnc fonts-dejavu-core fonts-noto-color-emoji fonts-liberation poppler-utils unzip
  zbar-tools
  gdb x11-utils
  oxygen-icon-theme
)

missing=()
for p in "${pkgs[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO="sudo"
export DEBIAN_FRONTEND=noninteractive
# The server package would otherwise ask for a SYSDBA password and start a service we do not use.
echo "firebird3.0-server shared/firebird/enabled boolean false" | $SUDO debconf-set-selections 2>/dev/null || true
echo "firebird3.0-server shared/firebird/sysdba_password/first_install password masterkey" | $SUDO debconf-set-selections 2>/dev/null || true
# Another checkout installing at the same moment holds apt's lock: wait for it rather than fail.
lock=(-o DPkg::Lock::Timeout=600)
$SUDO apt-get "${lock[@]}" update -qq
$SUDO apt-get "${lock[@]}" install -y -qq --no-install-recommends "${missing[@]}"
