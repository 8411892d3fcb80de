#!/usr/bin/env bash
# Windows build (mingw-w64) of the core and lumenor-cli, proven under Wine: the unit tests run as
# Windows programs, and lumenor-cli.exe reads the Linux simulated meter through the Win32 serial
# calls (Wine's COM1 stands for the simulator's pseudo-terminal). Its report must equal, byte for
# byte, the report of the Linux lumenor-cli against the same meter.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
jobs=$(nproc 2>/dev/null || echo 2)

missing=()
for p in g++-mingw-w64-x86-64 wine64 googletest cmake g++ make; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo=""; [ "$(id -u)" -ne 0 ] && sudo="sudo"
  $sudo apt-get update
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends "${missing[@]}"
fi

# Debian's wine64 alone keeps its programs (wine64, wineserver) out of the PATH.
[ -d /usr/lib/wine ] && export PATH="$PATH:/usr/lib/wine"

echo "== Windows build (mingw-w64, warnings are errors)"
cmake -S . -B build-win -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake -DLUMENOR_WERROR=ON -DLUMENOR_BENCH=OFF
cmake --build build-win -j"$jobs" --target lumenor-cli core_tests
echo "== Windows zip: lumenor-cli.exe and its read-me"
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' build-win/CMakeCache.txt)
zip_name=lumenor-cli-$version-win64
rm -rf build-win/zip && mkdir -p "build-win/zip/$zip_name"
cp build-win/bin/lumenor-cli.exe "build-win/zip/$zip_name/"
sed 's/$/\r/' dist/windows/lumenor-cli.txt >"build-win/zip/$zip_name/README.txt"  # CR LF for Notepad
(cd build-win/zip && cmake -E tar cf "../$zip_name.zip" --format=zip "$zip_name")
echo "build-win/$zip_name.zip"
echo "== Linux simulator and lumenor-cli (for the comparison)"
# The normal build folder when there is one already (CI has just built it), else a small one.
[ -f build/CMakeCache.txt ] || cmake -S . -B build -DLUMENOR_WERROR=ON -DLUMENOR_GUI=OFF -DLUMENOR_BENCH=OFF
cmake --build build -j"$jobs" --target lumenor-sim lumenor-cli

export WINEPREFIX=$root/build-win/wineprefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
# Wine turns arguments and file names into Windows text by the locale: UTF-8, as on a desktop.
export LC_ALL=C.UTF-8
unset DISPLAY
wine=$(command -v wine64 || command -v wine)
work=$(mktemp -d)
sim_pid=""
fault_pids=()
# Wine's own services (winedevice, explorer) outlive the programs run here and hold this script's
# output open: they are killed, whatever way the script ends.
cleanup() {
  [ -n "$sim_pid" ] && kill "$sim_pid" 2>/dev/null || true
  for pid in "${fault_pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  wineserver -k >/dev/null 2>&1 || true
  wineserver -w >/dev/null 2>&1 || true
  rm -rf "$work"
}
trap cleanup EXIT
# The server is started by hand so that what it prints when stopped (its object table) stays out
# of this log.
start_wineserver() { wineserver -p5 >"$root/build-win/wineserver.log" 2>&1; }
mkdir -p "$WINEPREFIX"
start_wineserver
[ -d "$WINEPREFIX/drive_c" ] || "$wine" wineboot -i

echo "== lumenor-cli.exe from the zip"
(cd "$work" && cmake -E tar xf "$root/build-win/$zip_name.zip")
"$wine" "$work/$zip_name/lumenor-cli.exe" --version | tr -d '\r' | grep -qxF "lumenor-cli $version"
test -s "$work/$zip_name/README.txt"

echo "== Windows unit tests under Wine"
"$wine" build-win/bin/core_tests.exe --gtest_brief=1


# Starts a simulated meter with the given options; its pseudo-terminal is left in $sim_device.
start_sim() {
  local name=$1; shift
  build/bin/lumenor-sim "$@" >"$work/$name.out" 2>"$work/$name.err" &
  last_sim_pid=$!
  for _ in $(seq 100); do [ -s "$work/$name.out" ] && break; sleep 0.1; done
  sim_device=$(head -n1 "$work/$name.out")
  [ -e "$sim_device" ] || { echo "the simulator gave no pseudo-terminal"; cat "$work/$name.err"; exit 1; }
}

# The clock is held: the two reports are read seconds apart and show the meter's time.
start_sim sim --state src/sim/states/march-2014.ini --hold-clock
sim_pid=$last_sim_pid pty=$sim_device
# Meters that misbehave, on COM2 and up: silent, a noisy line, and one whose line goes away in the
# middle of its answer. Each faults the check request (code 0) that every command begins with.
fault_kinds=(silent noise vanish)
declare -A fault_port
for i in "${!fault_kinds[@]}"; do
  start_sim "fault$i" --fault "0=${fault_kinds[$i]}"
  fault_pids+=("$last_sim_pid")
  fault_port[${fault_kinds[$i]}]=COM$((i + 2))
  fault_device[$i]=$sim_device
done
# Wine's mount manager keeps dosdevices/comN in step with HKLM\Software\Wine\Ports and rewrites a
# hand-made link when it starts: name the devices there, and restart the server so they are read.
"$wine" reg add 'HKLM\Software\Wine\Ports' /v COM1 /d "$pty" /f >/dev/null
for i in "${!fault_kinds[@]}"; do
  "$wine" reg add 'HKLM\Software\Wine\Ports' /v "COM$((i + 2))" /d "${fault_device[$i]}" /f >/dev/null
done
wineserver -k >/dev/null 2>&1 || true
wineserver -w
start_wineserver
ln -sfn "$pty" "$WINEPREFIX/dosdevices/com1"
for i in "${!fault_kinds[@]}"; do ln -sfn "${fault_device[$i]}" "$WINEPREFIX/dosdevices/com$((i + 2))"; done
echo "Wine COM1 -> $pty (simulated meter, state march-2014.ini)"
for i in "${!fault_kinds[@]}"; do echo "Wine COM$((i + 2)) -> ${fault_device[$i]} (fault ${fault_kinds[$i]})"; done

cli_win() { "$wine" build-win/bin/lumenor-cli.exe --port COM1 --log 'C:\lumenor-test.log' "$@"; }
cli_linux() { build/bin/lumenor-cli --port "$pty" --log "$work/linux.log" "$@"; }
report_options=(--months 01.2013 12.2014 --slices 01.03.2014 02.03.2014 --events 1,5,10,14 01.01.2013 31.12.2014)

echo "== lumenor-cli.exe check"
cli_win check | tee "$work/check.txt"
grep -q "^Серийный номер	[0-9]" "$work/check.txt"
echo "== lumenor-cli.exe params"
cli_win params >"$work/params.txt"
echo "$(wc -l <"$work/params.txt") lines"
echo "== lumenor-cli.exe schedule-read"
# Cyrillic file names: the program runs in the UTF-8 code page (its manifest), as file names are
# given on a Russian Windows.
cli_win schedule-read 'C:\расписание.dat'
test -s "$WINEPREFIX/drive_c/расписание.dat"
echo "== lumenor-cli.exe report, then the Linux lumenor-cli report with the same options"
cli_win report 'C:\отчет.txt' "${report_options[@]}"
cli_linux report "$work/report-linux.txt" "${report_options[@]}"
if ! cmp "$WINEPREFIX/drive_c/отчет.txt" "$work/report-linux.txt"; then
  echo "The Windows report differs from the Linux report:"
  diff "$WINEPREFIX/drive_c/отчет.txt" "$work/report-linux.txt" | head -40 || true
  exit 1
fi

# Failure paths. Runs lumenor-cli.exe check on a port; its exit status, standard error and
# milliseconds taken are left in $status, $work/err.txt and $took_ms.
now_ms() { date +%s%3N; }
timed_check() {
  local port=$1; shift
  local start; start=$(now_ms)
  status=0
  "$wine" build-win/bin/lumenor-cli.exe --port "$port" --log 'C:\lumenor-fault.log' "$@" check \
    >"$work/out.raw" 2>"$work/err.raw" || status=$?
  took_ms=$(( $(now_ms) - start ))
  # Lines end in CR LF on Windows.
  tr -d '\r' <"$work/out.raw" >"$work/out.txt"
  tr -d '\r' <"$work/err.raw" >"$work/err.txt"
}
expect_status() {
  [ "$status" -eq "$1" ] || { echo "exit status $status, expected $1"; cat "$work/err.txt"; exit 1; }
}
expect_err_line() {
  grep -qxF "$1" "$work/err.txt" || { echo "standard error lacks: $1"; cat "$work/err.txt"; exit 1; }
}
check_box='error: Ошибка команды "Проверить счетчик"'

# What a run costs besides its exchanges (Wine starting, the port opening): a healthy check.
timed_check COM1
expect_status 0
base_ms=$took_ms
echo "== lumenor-cli.exe check, healthy meter: ${base_ms} ms (the cost of a run without waiting)"

echo "== lumenor-cli.exe check, silent meter: 2 tries of 1500 ms"
timed_check "${fault_port[silent]}" --tries 2 --timeout 1500
expect_status 1
expect_err_line "$check_box"
waited_ms=$((took_ms - base_ms))
echo "waited ${waited_ms} ms beyond a healthy run"
# Both tries wait out their limit, the pause between them included, and not a second more.
[ "$waited_ms" -ge 3000 ] && [ "$waited_ms" -le 4000 ] || { echo "expected 3000 ms and a second at most beyond"; exit 1; }

echo "== lumenor-cli.exe check, noisy line"
timed_check "${fault_port[noise]}" --tries 1 --timeout 1500
expect_status 0
grep -q "^Серийный номер	[0-9]" "$work/out.txt" || { echo "no serial number read"; cat "$work/out.txt"; exit 1; }

echo "== lumenor-cli.exe check, the line goes away in the middle of the answer: 3 tries of 3000 ms"
# Wine hands a read of a hung-up line back empty, as if nothing had come, so the loss is found by
# the next write: the check ends after the first try's limit with the port error, no try more.
timed_check "${fault_port[vanish]}" --tries 3 --timeout 3000
waited_ms=$((took_ms - base_ms))
echo "ended ${waited_ms} ms beyond a healthy run"
expect_status 1
expect_err_line "$check_box"
expect_err_line "note: \\\\.\\${fault_port[vanish]}: порт отключен"
[ "$waited_ms" -le 5000 ] || { echo "the lost port was tried again instead of ending the command"; exit 1; }

echo "Checked: unit tests pass under Wine; check, params and schedule-read read the meter through the"
echo "Win32 serial calls; the report of lumenor-cli.exe equals the Linux report byte for byte" \
     "($(wc -c <"$work/report-linux.txt") bytes); a silent meter ends the check after its tries' limits,"
echo "a noisy line still reads, and a line that goes away ends the check with the port error, no try more."

# ---- Network channels: lumenor-cli.exe over Winsock ----------------------------------------------
# The simulator's TCP front and ser2net (raw TCP in front of a simulated meter's pseudo-terminal),
# both on the loopback: lumenor-cli.exe reads through each exactly what the Linux lumenor-cli reads,
# and a port nobody listens on is refused in its own words.
echo "== lumenor-cli.exe over Winsock"
net_pids=()
stop_net() { for pid in "${net_pids[@]}"; do kill "$pid" 2>/dev/null || true; done; }
trap 'stop_net; cleanup' EXIT
build/bin/lumenor-sim --state src/sim/states/march-2014.ini --hold-clock --listen 127.0.0.1:0 >"$work/tcp.out" 2>&1 &
net_pids+=($!)
for _ in $(seq 100); do [ -s "$work/tcp.out" ] && break; sleep 0.1; done
front=tcp://$(head -n1 "$work/tcp.out")
net_read() {  # name, port: params through Winsock and through the Linux program, compared
  "$wine" build-win/bin/lumenor-cli.exe --port "$2" --log 'C:\lumenor-net.log' params | tr -d '\r' >"$work/$1-win.txt"
  build/bin/lumenor-cli --port "$2" --log "$work/net-linux.log" params >"$work/$1-linux.txt"
  cmp "$work/$1-win.txt" "$work/$1-linux.txt" || { echo "$1: lumenor-cli.exe read otherwise"; diff "$work/$1-win.txt" "$work/$1-linux.txt" | head; exit 1; }
  echo "$1 ($2): params as on Linux, $(wc -l <"$work/$1-win.txt") lines"
}
net_read front "$front"
if command -v ser2net >/dev/null; then
  build/bin/lumenor-sim --state src/sim/states/march-2014.ini --hold-clock >"$work/behind.out" 2>&1 &
  net_pids+=($!)
  for _ in $(seq 100); do [ -s "$work/behind.out" ] && break; sleep 0.1; done
  gw_port=$((20000 + RANDOM % 30000))
  printf 'connection: &meter\n  accepter: tcp,127.0.0.1,%s\n  connector: serialdev,%s,9600n81,local\n' \
    "$gw_port" "$(head -n1 "$work/behind.out")" >"$work/ser2net.yaml"
  ser2net -n -d -c "$work/ser2net.yaml" >"$work/ser2net.log" 2>&1 &
  net_pids+=($!)
  for _ in $(seq 100); do (exec 3<>"/dev/tcp/127.0.0.1/$gw_port") 2>/dev/null && break; sleep 0.1; done
  sleep 0.2  # ser2net lets the probe's connection go
  net_read ser2net "tcp://127.0.0.1:$gw_port"
fi
# A modem that calls lumenor-cli.exe waiting on a port of the loopback.
call_port=$((20000 + RANDOM % 30000))
build/bin/lumenor-sim --state src/sim/states/march-2014.ini --hold-clock --call "127.0.0.1:$call_port" >/dev/null 2>&1 &
net_pids+=($!)
"$wine" build-win/bin/lumenor-cli.exe --port "listen://127.0.0.1:$call_port" --wait-call 60 --log 'C:\lumenor-call.log' \
  params | tr -d '\r' >"$work/call-win.txt"
cmp "$work/call-win.txt" "$work/front-win.txt" || { echo "the call read otherwise"; diff "$work/call-win.txt" "$work/front-win.txt" | head; exit 1; }
grep -aq "Канал:	вызов от 127.0.0.1:" "$WINEPREFIX/drive_c/lumenor-call.log" || { echo "the caller is not in the log"; exit 1; }
echo "listen://127.0.0.1:$call_port: the calling modem read as the TCP front, its address in the log"
status=0
"$wine" build-win/bin/lumenor-cli.exe --port "tcp://127.0.0.1:1" --log 'C:\lumenor-net.log' check >/dev/null 2>"$work/refused.raw" || status=$?
tr -d '\r' <"$work/refused.raw" >"$work/refused.txt"
[ "$status" -eq 1 ] && grep -q '^note: tcp://127.0.0.1:1: соединение отвергнуто' "$work/refused.txt" ||
  { echo "a refused connection: exit status $status"; cat "$work/refused.txt"; exit 1; }
echo "refused: $(grep '^note:' "$work/refused.txt")"
stop_net
