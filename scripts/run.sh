#!/usr/bin/env bash
# Starts the program on the embedded database in the base folder given.
# Without a display the window is drawn on a private X server and served over
# VNC on 127.0.0.1:5900 only.
set -euo pipefail
exe=$1
base=$2
mkdir -p "$base"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  display=:57
  Xvfb "$display" -screen 0 1280x800x24 -nolisten tcp >/dev/null 2>&1 &
  xvfb=$!
  trap 'kill $vnc $xvfb 2>/dev/null || true' EXIT
  for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X${display#:}" ] && break; sleep 0.1; done
  x11vnc -display "$display" -localhost -rfbport 5900 -forever -shared -nopw -quiet >/dev/null 2>&1 &
  vnc=$!
  echo "Sem tela: a janela do Vendiro 26 está em VNC, 127.0.0.1:5900 (ex.: vncviewer 127.0.0.1:5900)."
  DISPLAY=$display "$exe" --base "$base"
else
  exec "$exe" --base "$base"
fi
