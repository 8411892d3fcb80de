#!/usr/bin/env bash
# Installs the dependencies, builds Lumenor and opens its window. Without --port PORT, and unless
# build/bin/lumenor.ini names a port and a serial adapter is plugged in (or the file maps its
# ports in [Ports]), the window runs on a simulated meter (--demo).
set -euo pipefail
cd "$(dirname "$0")/.."

port=""
if [ "${1:-}" = "--port" ]; then port="${2:?--port needs a value}"; shift 2; fi

scripts/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLUMENOR_TESTS=OFF -DLUMENOR_BENCH=OFF >/dev/null
cmake --build build -j"$(nproc 2>/dev/null || echo 2)"
bin=build/bin

# Every run of the window writes a port into its settings file, so a port there alone does not mean
# that a meter is attached: it also takes an adapter that is present, or ports mapped by hand.
configured=""
ini="$bin/lumenor.ini"
if [ -f "$ini" ] && grep -qiE '^[[:space:]]*COM[[:space:]]*=[[:space:]]*[1-9]' "$ini"; then
  if grep -qiE '^[[:space:]]*\[Ports\]' "$ini" || compgen -G '/dev/ttyUSB*' >/dev/null || compgen -G '/dev/ttyACM*' >/dev/null; then
    configured=yes
  fi
fi

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  echo "run.sh: no display found (DISPLAY or WAYLAND_DISPLAY); start it under a desktop or xvfb-run." >&2
  exit 1
fi

if [ -n "$port" ]; then
  exec "$bin/lumenor" --port "$port" "$@"
elif [ -n "$configured" ]; then
  exec "$bin/lumenor" "$@"
else
  exec "$bin/lumenor" --demo "$@"
fi
