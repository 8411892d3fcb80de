#!/usr/bin/env bash
# Windows build (mingw-w64) of Lumenor, proven under Wine. Qt for mingw-w64 comes from
# scripts/build-qt-windows.sh (built once from Debian's qt6-base source, then cached outside the
# checkout). The unit tests and the window tests run as Windows programs; lumenor-cli.exe reads the
# Linux simulated meter through the Win32 serial calls (Wine's COM1 stands for the simulator's
# pseudo-terminal) and its report must equal, byte for byte, the report of the Linux lumenor-cli
# against the same meter. lumenor.exe, from the zip, reads page 3 from that meter and from its own
# simulated meters (--demo) on a virtual X display, with a screenshot of each kept in build-win.
# The zip and the MSI are built; Wine's msiexec installs the MSI, runs the installed program and
# uninstalls it.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
jobs=$(nproc 2>/dev/null || echo 2)

missing=()
for p in g++-mingw-w64-x86-64-posix wine64 googletest cmake g++ make qt6-translations-l10n fonts-dejavu-core \
         xvfb xdotool imagemagick wixl; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo=""; [ "$(id -u)" -ne 0 ] && sudo="sudo"
  $sudo apt-get update
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends "${missing[@]}"
fi

echo "== Qt for Windows (built once, then taken from its cache)"
qt=$(LUMENOR_QT_JOBS=$jobs scripts/build-qt-windows.sh | tail -n1)
echo "Qt: $qt"

# Debian's wine64 alone keeps its programs (wine64, wineserver) out of the PATH.
[ -d /usr/lib/wine ] && export PATH="$PATH:/usr/lib/wine"
export WINEPREFIX=$root/build-win/wineprefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
# Wine turns arguments and file names into Windows text by the locale: UTF-8, as on a desktop.
export LC_ALL=C.UTF-8
unset DISPLAY
winpath() { local p; p=$(readlink -f "$1"); echo "Z:${p//\//\\}"; }
# The window's programs find Qt's DLLs and the compiler's run-time DLLs through WINEPATH; the
# build runs the unit tests under Wine to list them.
mingw_dll_dir() { dirname "$(readlink -f "$(x86_64-w64-mingw32-g++-posix -print-file-name="$1")")"; }
export WINEPATH="$(winpath "$qt/bin");$(winpath "$(mingw_dll_dir libstdc++-6.dll)");$(winpath "$(mingw_dll_dir libwinpthread-1.dll)")"
wine=$(command -v wine64 || command -v wine)
mkdir -p build-win
work=$(mktemp -d)
sim_pid=""
xvfb_pid=""
window_pid=""
fault_pids=()
# Wine's own services (winedevice, explorer) outlive the programs run here and hold this script's
# output open: they are killed, whatever way the script ends.
cleanup() {
  [ -n "$window_pid" ] && kill "$window_pid" 2>/dev/null || true
  [ -n "$sim_pid" ] && kill "$sim_pid" 2>/dev/null || true
  for pid in "${fault_pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  wineserver -k >/dev/null 2>&1 || true
  wineserver -w >/dev/null 2>&1 || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
# The server is started by hand so that what it prints when stopped (its object table) stays out
# of this log.
start_wineserver() { wineserver -p5 >"$root/build-win/wineserver.log" 2>&1; }
mkdir -p "$WINEPREFIX"
start_wineserver
if [ ! -d "$WINEPREFIX/drive_c" ]; then
  "$wine" wineboot -i
  # Qt's dialogs ask for "MS Shell Dlg 2", which Wine otherwise shows in a serif face.
  for face in 'MS Shell Dlg' 'MS Shell Dlg 2'; do
    "$wine" reg add 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\FontSubstitutes' /v "$face" /d 'DejaVu Sans' /f >/dev/null
  done
fi

echo "== Windows build (mingw-w64, warnings are errors)"
# A build folder configured without this Qt (an older layout, another cache) is configured anew.
grep -qF "QT_CHAINLOAD_TOOLCHAIN_FILE:" build-win/CMakeCache.txt 2>/dev/null &&
  grep -qF "$qt/lib/cmake/Qt6/qt.toolchain.cmake" build-win/CMakeCache.txt ||
  rm -rf build-win/CMakeCache.txt build-win/CMakeFiles
cmake -S . -B build-win -DCMAKE_TOOLCHAIN_FILE="$qt/lib/cmake/Qt6/qt.toolchain.cmake" \
      -DQT_CHAINLOAD_TOOLCHAIN_FILE="$root/cmake/mingw-w64.cmake" -DLUMENOR_WERROR=ON -DLUMENOR_BENCH=OFF
cmake --build build-win -j"$jobs" --target lumenor-cli core_tests lumenor gui_tests
echo "== Windows zip and installer"
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' build-win/CMakeCache.txt)
package=lumenor-$version-win64
scripts/package-windows.sh build-win "$qt"
echo "== Linux simulator and lumenor-cli (for the comparison)"
# The normal build folder when there is one already (CI has just built it), else a small one.
[ -f build/CMakeCache.txt ] || cmake -S . -B build -DLUMENOR_WERROR=ON -DLUMENOR_GUI=OFF -DLUMENOR_BENCH=OFF
cmake --build build -j"$jobs" --target lumenor-sim lumenor-cli

echo "== lumenor-cli.exe and lumenor.exe from the zip"
(cd "$work" && cmake -E tar xf "$root/build-win/$package.zip")
unpacked=$work/$package
"$wine" "$unpacked/lumenor-cli.exe" --version | tr -d '\r' | grep -qxF "lumenor-cli $version"
"$wine" "$unpacked/lumenor.exe" --version | tr -d '\r' | grep -qxF "lumenor $version"
test -s "$unpacked/README.txt"

# A test program under Wine that does not end (seen once in many runs, with no test output: Wine's
# own start-up) is stopped after ten minutes and run once more; a test that fails is not run again.
wine_tests() {
  local status=0
  timeout -k 10 600 "$wine" "$@" || status=$?
  [ "$status" -eq 124 ] || [ "$status" -eq 137 ] || return "$status"
  echo "(${1##*/} did not end within 10 minutes under Wine: run once more)"
  timeout -k 10 600 "$wine" "$@"
}
echo "== Windows unit tests under Wine"
wine_tests build-win/bin/core_tests.exe --gtest_brief=1
echo "== Window tests under Wine (offscreen)"
# Wine keeps QT_ variables from the program; WINEQT_ ones reach it under their own name. The
# offscreen platform draws with the fonts of one folder.
# Left out: tests of POSIX file semantics that Wine's Windows does not have (a symbolic link made
# by the test, /dev/full as a log, mode bits), and one that compares a folder's name by its
# separators.
posix_file_tests=MonitorWindowTest.SaveNeitherFollowsALinkNorOverwritesAFolder
posix_file_tests+=:ReportMenuTest.LogThatCannotBeWrittenEndsTheOperationWithOneBox
posix_file_tests+=:ReportMenuTest.DialogThenFileThenReadOut
# A list with passwords is kept owner-only: the test reads the POSIX mode bits, and Wine's files
# carry no access list for the program's own check to find the owner alone in.
posix_file_tests+=:BatchDlgTest.AMetersOwnPasswordReachesItAndItsListIsSavedOwnerOnly
WINEQT_QPA_PLATFORM=offscreen WINEQT_QPA_FONTDIR="$(winpath /usr/share/fonts/truetype/dejavu)" \
  wine_tests build-win/bin/gui_tests.exe --gtest_brief=1 --gtest_filter="-$posix_file_tests"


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

# The window from the zip on a virtual X display: it opens on page 3, whose button "Считать
# данные" is pressed with the pointer; the page is read once every request the read sent has its
# answer in the exchange log. A screenshot of the window is kept in build-win.
xvfb_display() {
  Xvfb -displayfd 3 -screen 0 1280x900x24 -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
  xvfb_pid=$!
  for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
  [ -s "$work/display" ] || { echo "Xvfb did not start"; cat "$work/xvfb.log"; exit 1; }
  export DISPLAY=:$(cat "$work/display")
  # Wine's desktop process, started so far without a display, would keep the windows off it.
  wineserver -k >/dev/null 2>&1 || true
  wineserver -w
  start_wineserver
}
visible_windows() { xdotool search --onlyvisible --name '' 2>/dev/null | sort | tr '\n' ' '; }
count_lines() { grep -c "$1" "$2" 2>/dev/null || true; }
# Runs lumenor.exe from the zip with the given options, reads page 3 and keeps the screenshot.
read_page3_in_window() {
  local shot=$1; shift
  local log=$unpacked/lumenor.log
  rm -f "$log"
  "$wine" "$unpacked/lumenor.exe" "$@" >"$work/window.out" 2>&1 &
  window_pid=$!
  local window
  window=$(timeout 60 xdotool search --sync --onlyvisible --name '^Lumenor( — .*)?$' | head -n1) || true
  [ -n "$window" ] || { echo "lumenor.exe showed no window"; cat "$work/window.out"; exit 1; }
  # The button's place in the window (904 x 546, its layout is fixed).
  local before
  before=$(visible_windows)
  xdotool mousemove --window "$window" 723 492 click 1
  local asked=0 answered=0 last=-1
  for _ in $(seq 150); do
    sleep 0.2
    asked=$(count_lines 'Запрос:' "$log") answered=$(count_lines 'Ответ:' "$log")
    # Read once the answers have caught up with the requests, no new request follows and the
    # wait dialog has gone again.
    [ "$answered" -ge 5 ] && [ "$answered" -eq "$asked" ] && [ "$answered" -eq "$last" ] &&
      [ "$(visible_windows)" = "$before" ] && break
    last=$answered
  done
  sleep 0.5  # the last repaint
  import -window "$window" "$root/build-win/$shot"
  [ "$answered" -ge 5 ] && [ "$answered" -eq "$asked" ] ||
    { echo "page 3 was not read: $asked requests, $answered answers (build-win/$shot)"; exit 1; }
  echo "page 3 read: $answered requests answered; screenshot build-win/$shot"
  kill "$window_pid"
  wait "$window_pid" 2>/dev/null || true
  window_pid=""
}
xvfb_display
echo "== lumenor.exe against the simulated meter on COM1"
read_page3_in_window window-page3-com1.png --port COM1
echo "== lumenor.exe --demo (simulated meters in memory)"
read_page3_in_window window-page3-demo.png --demo
grep -q "^Simulated meters in memory" "$work/window.out" || { echo "--demo did not say what it talks to"; exit 1; }
unset DISPLAY

echo "== The installer under Wine's msiexec: install, run, uninstall"
msi=$(winpath "build-win/$package.msi")
installed=$WINEPREFIX/drive_c/Program\ Files/Lumenor
shortcut_count() { find "$WINEPREFIX/drive_c" -name 'Lumenor.lnk' | wc -l; }
uninstall_entries() {
  "$wine" reg query 'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall' /s | tr -d '\r' |
    grep -c 'DisplayName *REG_SZ *Lumenor$' || true
}
"$wine" msiexec /i "$msi" /qn
test -f "$installed/lumenor.exe" && test -f "$installed/platforms/qwindows.dll"
"$wine" 'C:\Program Files\Lumenor\lumenor-cli.exe' --version | tr -d '\r' | grep -qxF "lumenor-cli $version"
[ "$(shortcut_count)" -eq 1 ] || { echo "no Start-menu shortcut Lumenor"; exit 1; }
[ "$(uninstall_entries)" -eq 1 ] || { echo "no uninstaller entry Lumenor"; exit 1; }
"$wine" msiexec /x "$msi" /qn
[ ! -e "$installed" ] || { echo "the program folder is left after uninstall:"; find "$installed"; exit 1; }
[ "$(shortcut_count)" -eq 0 ] || { echo "the shortcut is left after uninstall"; exit 1; }
[ "$(uninstall_entries)" -eq 0 ] || { echo "the uninstaller entry is left after uninstall"; exit 1; }
if "$wine" reg query 'HKLM\Software\Lumenor' >/dev/null 2>&1; then echo "HKLM\\Software\\Lumenor is left"; exit 1; fi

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
echo "lumenor.exe from the zip read page 3 through COM1 and from its meters in memory (screenshots"
echo "build-win/window-page3-com1.png, build-win/window-page3-demo.png); the MSI installs, runs and uninstalls."
