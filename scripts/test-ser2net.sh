#!/usr/bin/env bash
# lumenor-cli through a gateway nobody here wrote: Debian's ser2net serves the simulated meter's
# pseudo-terminal on a raw TCP port of the loopback. What lumenor-cli reads through it must equal,
# byte for byte, what it reads on the pseudo-terminal itself, the exchange log's frames included;
# a second client meets ser2net's own refusal as the channel's error.
# Usage: scripts/test-ser2net.sh [BUILD_DIR]   (lumenor-sim and lumenor-cli must be built there)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
command -v ser2net >/dev/null || { echo "ser2net is not installed (scripts/install-deps.sh)"; exit 1; }

work=$(mktemp -d)
pids=()
# Everything started here is stopped by its process id, whatever way the script ends.
cleanup() {
  exec 3>&- 2>/dev/null || true
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null || true; done
  [ -n "${keep:-}" ] || rm -rf "$work"
}
trap cleanup EXIT
keep=${KEEP_WORK:-}

# Starts a simulated meter; its pseudo-terminal is left in $sim_device.
start_sim() {
  local name=$1; shift
  "$build/bin/lumenor-sim" "$@" >"$work/$name.out" 2>"$work/$name.err" &
  pids+=($!)
  for _ in $(seq 100); do [ -s "$work/$name.out" ] && break; sleep 0.1; done
  sim_device=$(head -n1 "$work/$name.out")
  [ -e "$sim_device" ] || { echo "the simulator gave no pseudo-terminal"; cat "$work/$name.err"; exit 1; }
}

# The clock is held: the two reads come seconds apart and show the meters' time.
sim_options=(--state src/sim/states/march-2014.ini --hold-clock --meters 3 --baud 9600)
start_sim direct "${sim_options[@]}"
direct=$sim_device
start_sim gateway "${sim_options[@]}"
behind=$sim_device

# A port of the loopback that nobody listens on.
port=""
for _ in $(seq 50); do
  candidate=$((20000 + RANDOM % 30000))
  if ! (exec 3<>"/dev/tcp/127.0.0.1/$candidate") 2>/dev/null; then port=$candidate; break; fi
done
[ -n "$port" ] || { echo "no free port found"; exit 1; }
cat >"$work/ser2net.yaml" <<YAML
connection: &meter
  accepter: tcp,127.0.0.1,$port
  connector: serialdev,$behind,9600n81,local
YAML
ser2net -n -d -c "$work/ser2net.yaml" >"$work/ser2net.log" 2>&1 &
pids+=($!)
up=""
for _ in $(seq 100); do
  if (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null; then up=1; break; fi
  sleep 0.1
done
[ -n "$up" ] || { echo "ser2net does not listen on $port"; cat "$work/ser2net.log"; exit 1; }
echo "ser2net on 127.0.0.1:$port -> $behind (simulated meters, 9600 bit/s)"

serials=3141592,3141593,3141594
frames() { cut -f2- "$1" | grep -v '^Канал:' || true; }
# Runs the same command directly and through ser2net, and compares what each printed and logged.
compare() {
  local name=$1; shift
  "$build/bin/lumenor-cli" --port "$direct" --log "$work/$name-direct.log" "$@" >"$work/$name-direct.out" 2>"$work/$name-direct.err"
  sleep 0.2  # ser2net lets the last client's port go shortly after it left
  "$build/bin/lumenor-cli" --port "tcp://127.0.0.1:$port" --log "$work/$name-tcp.log" "$@" \
    >"$work/$name-tcp.out" 2>"$work/$name-tcp.err" || { echo "$name through ser2net failed:"; cat "$work/$name-tcp.err"; exit 1; }
  for part in out err; do
    cmp -s "$work/$name-direct.$part" "$work/$name-tcp.$part" ||
      { echo "$name: standard $part differs"; diff "$work/$name-direct.$part" "$work/$name-tcp.$part" | head -20; exit 1; }
  done
  cmp -s <(frames "$work/$name-direct.log") <(frames "$work/$name-tcp.log") ||
    { echo "$name: the logged frames differ"; diff <(frames "$work/$name-direct.log") <(frames "$work/$name-tcp.log") | head; exit 1; }
  echo "== $name through ser2net: as on the pseudo-terminal ($(wc -l <"$work/$name-tcp.out") lines)"
}
compare params --serial 3141592 params
compare readings --serials "$serials" readings
compare archive --serials "$serials" archive 01.03.2014 --csv

# While one client is served, ser2net turns the next away with its own words.
exec 3<>"/dev/tcp/127.0.0.1/$port"
status=0
"$build/bin/lumenor-cli" --port "tcp://127.0.0.1:$port" --log "$work/busy.log" check >/dev/null 2>"$work/busy.err" || status=$?
exec 3>&-
[ "$status" -eq 1 ] || { echo "a second client: exit status $status, expected 1"; cat "$work/busy.err"; exit 1; }
grep -q 'Port already in use' "$work/busy.err" || { echo "ser2net's words are not in the message:"; cat "$work/busy.err"; exit 1; }
echo "== a second client: $(grep '^note:' "$work/busy.err")"
echo "Checked: params, --serials runs of readings and archive read through ser2net exactly as on the"
echo "pseudo-terminal (output and logged frames); ser2net's refusal of a second client is the channel's error."
