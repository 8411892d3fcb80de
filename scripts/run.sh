#!/usr/bin/env bash
# Installs the dependencies, builds Lumenor and starts it. Without --port PORT (and without a port
# configured in build/bin/lumenor.ini) a simulated meter is started on a pseudo-terminal and used.
set -euo pipefail
cd "$(dirname "$0")/.."

port=""
if [ "${1:-}" = "--port" ]; then port="${2:?--port needs a value}"; shift 2; fi

scripts/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLUMENOR_TESTS=OFF -DLUMENOR_BENCH=OFF >/dev/null
cmake --build build -j"$(nproc 2>/dev/null || echo 2)"
bin=build/bin

sim_pid=""
cleanup() { [ -n "$sim_pid" ] && kill "$sim_pid" 2>/dev/null || true; }
trap cleanup EXIT

configured=""
[ -f "$bin/lumenor.ini" ] && grep -qiE '^[[:space:]]*COM[[:space:]]*=[[:space:]]*[1-9]' "$bin/lumenor.ini" && configured=yes
if [ -z "$port" ] && [ -z "$configured" ]; then
  fifo=$(mktemp -u); mkfifo "$fifo"
  "$bin/lumenor-sim" >"$fifo" &
  sim_pid=$!
  read -r port <"$fifo"; rm -f "$fifo"
  echo "Simulated meter on $port"
fi

if [ -x "$bin/lumenor" ]; then
  exec_args=()
  [ -n "$port" ] && exec_args=(--port "$port")
  "$bin/lumenor" "${exec_args[@]}" "$@"
else
  # The window is not built in this tree yet: show the command-line front end at work instead.
  port_args=()
  [ -n "$port" ] && port_args=(--port "$port")
  "$bin/lumenor-cli" "${port_args[@]}" check "$@"
  echo "Exchange log: $bin/lumenor.log"
fi
