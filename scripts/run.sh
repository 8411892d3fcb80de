#!/usr/bin/env bash
# Installs the dependencies, builds Lumenor and opens its window. Without --port PORT (and without
# a port configured in build/bin/lumenor.ini) the window runs on a simulated meter (--demo).
set -euo pipefail
cd "$(dirname "$0")/.."

port=""
if [ "${1:-}" = "--port" ]; then port="${2:?--port needs a value}"; shift 2; fi

scripts/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLUMENOR_TESTS=OFF -DLUMENOR_BENCH=OFF >/dev/null
cmake --build build -j"$(nproc 2>/dev/null || echo 2)"
bin=build/bin

configured=""
[ -f "$bin/lumenor.ini" ] && grep -qiE '^[[:space:]]*COM[[:space:]]*=[[:space:]]*[1-9]' "$bin/lumenor.ini" && configured=yes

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
