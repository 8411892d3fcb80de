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

echo "== Windows build (mingw-w64, warnings are errors)"
cmake -S . -B build-win -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake -DLUMENOR_WERROR=ON -DLUMENOR_BENCH=OFF
cmake --build build-win -j"$jobs" --target lumenor-cli core_tests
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
# Wine's own services (winedevice, explorer) outlive the programs run here and hold this script's
# output open: they are killed, whatever way the script ends.
cleanup() {
  [ -n "$sim_pid" ] && kill "$sim_pid" 2>/dev/null || true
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
[ -d "$WINEPREFIX/drive_c" ] || wineboot -i

echo "== Windows unit tests under Wine"
"$wine" build-win/bin/core_tests.exe --gtest_brief=1


# The clock is held: the two reports are read seconds apart and show the meter's time.
build/bin/lumenor-sim --state src/sim/states/march-2014.ini --hold-clock >"$work/sim.out" 2>"$work/sim.err" &
sim_pid=$!
for _ in $(seq 100); do [ -s "$work/sim.out" ] && break; sleep 0.1; done
pty=$(head -n1 "$work/sim.out")
[ -e "$pty" ] || { echo "the simulator gave no pseudo-terminal"; cat "$work/sim.err"; exit 1; }
# Wine's mount manager keeps dosdevices/com1 in step with HKLM\Software\Wine\Ports and rewrites a
# hand-made link when it starts: name the device there, and restart the server so it is read.
"$wine" reg add 'HKLM\Software\Wine\Ports' /v COM1 /d "$pty" /f >/dev/null
wineserver -k >/dev/null 2>&1 || true
wineserver -w
start_wineserver
ln -sfn "$pty" "$WINEPREFIX/dosdevices/com1"
echo "Wine COM1 -> $pty (simulated meter, state march-2014.ini)"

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
if cmp "$WINEPREFIX/drive_c/отчет.txt" "$work/report-linux.txt"; then
  echo "Checked: unit tests pass under Wine; check, params and schedule-read read the meter through the"
  echo "Win32 serial calls; the report of lumenor-cli.exe equals the Linux report byte for byte" \
       "($(wc -c <"$work/report-linux.txt") bytes)."
else
  echo "The Windows report differs from the Linux report:"
  diff "$WINEPREFIX/drive_c/отчет.txt" "$work/report-linux.txt" | head -40 || true
  exit 1
fi
