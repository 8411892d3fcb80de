#!/usr/bin/env bash
# Checks the Telnet COM-port layer (RFC 2217) against two servers nobody here wrote, each in front
# of lumenor-sim on a pseudo-terminal with a meter whose frames hold 0xFF: Debian's ser2net with a
# telnet(rfc2217) accepter, and Python's serial.rfc2217.PortManager (scripts/rfc2217-server.py).
# Installs ser2net and python3-serial when they are missing.
# usage: scripts/test-rfc2217.sh [BUILD_DIR]   (default: build)
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(realpath "${1:-build}")
bin=$build/bin

missing=()
for p in ser2net python3-serial; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends "${missing[@]}"
fi

work=$(mktemp -d)
pids=()
stop() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null || true; done
  pids=()
}
trap 'stop; rm -rf "$work"' EXIT

# The first line a process writes to a file, once it is there (up to ten seconds).
first_line() {
  for _ in $(seq 100); do
    if [ -s "$1" ] && line=$(head -n 1 "$1") && [ -n "$line" ]; then
      echo "$line"
      return 0
    fi
    sleep 0.1
  done
  echo "test-rfc2217: nothing in $1" >&2
  cat "$1" >&2
  return 1
}

# Waits until something accepts connections on the loopback port.
accepting() {
  for _ in $(seq 100); do
    (exec 3<>"/dev/tcp/127.0.0.1/$1") 2>/dev/null && return 0
    sleep 0.1
  done
  echo "test-rfc2217: nothing listens on port $1" >&2
  return 1
}

# Its serial number, 16776961, is 01 FF FF 00 in the frames.
serial=16776961
printf '[Meter]\nSerialNumber=%s\n' "$serial" >"$work/meter.ini"

start_sim() {
  "$bin/lumenor-sim" --state "$work/meter.ini" >"$work/sim.out" 2>&1 &
  pids+=($!)
  device=$(first_line "$work/sim.out")
}

check() {
  echo "== $1"
  LUMENOR_RFC2217_PEER="127.0.0.1:$2" LUMENOR_RFC2217_SERIAL=$serial \
    "$bin/e2e_tests" --gtest_filter='Rfc2217Peer.*' --gtest_brief=1
}

# ser2net
start_sim
port=$(/usr/bin/python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
cat >"$work/ser2net.yaml" <<YAML
connection: &lumenor
    accepter: telnet(rfc2217),tcp,127.0.0.1,$port
    enable: on
    connector: serialdev,$device,9600n81,local
YAML
ser2net -n -d -c "$work/ser2net.yaml" >"$work/ser2net.log" 2>&1 &
pids+=($!)
accepting "$port"
check "ser2net $(ser2net -v 2>&1 | head -n 1)" "$port" || { cat "$work/ser2net.log"; exit 1; }
stop

# Python's serial.rfc2217
start_sim
/usr/bin/python3 scripts/rfc2217-server.py "$device" >"$work/python.out" 2>&1 &
pids+=($!)
port=$(first_line "$work/python.out")
check "serial.rfc2217 $(/usr/bin/python3 -c 'import serial; print(serial.__version__)')" "$port" ||
  { cat "$work/python.out"; exit 1; }
stop
echo "test-rfc2217: both servers passed"
