#!/usr/bin/env bash
# Starts the program on the embedded database in the base folder given.
# Without a display the window is served over VNC on 127.0.0.1:5900.
set -euo pipefail
exe=$1
base=$2
mkdir -p "$base"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  echo "Sem tela: a janela do Vendiro 26 está em VNC, 127.0.0.1:5900 (ex.: vncviewer 127.0.0.1:5900)."
  export QT_QPA_PLATFORM="vnc:addr=127.0.0.1:port=5900:size=1280x800"
fi
exec "$exe" --base "$base"
