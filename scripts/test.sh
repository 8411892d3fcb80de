#!/usr/bin/env bash
# Installs the dependencies, builds Lumenor and runs every test: once in a normal build with
# warnings as errors, then through real gateways (ser2net, two RFC 2217 servers), then the Debian
# package is built and checked, then once more with the address and undefined-behaviour sanitizers,
# then the fuzzers for a short while each, then the Windows build and window under Wine against the
# simulated meter; at the end no program from this checkout may be left running.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh

jobs=$(nproc 2>/dev/null || echo 2)
export QT_QPA_PLATFORM=offscreen
# Every build goes through the compiler cache; paths are taken relative to this checkout, so a
# fresh clone elsewhere on the machine still finds what an earlier one compiled.
export CMAKE_CXX_COMPILER_LAUNCHER=ccache CCACHE_BASEDIR=$PWD CCACHE_NOHASHDIR=1

echo "== Build (warnings are errors)"
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLUMENOR_WERROR=ON
cmake --build build -j"$jobs"
echo "== Tests"
ctest --test-dir build --output-on-failure -j"$jobs"
echo "== Through a real gateway: ser2net (raw TCP) in front of the simulated meter"
scripts/test-ser2net.sh build
echo "== Through two RFC 2217 servers: ser2net's telnet(rfc2217) accepter and Python's serial.rfc2217"
scripts/test-rfc2217.sh build

echo "== Debian package (a Release build for /usr, its files, desktop entry, metainfo, man pages, lintian)"
scripts/check-package.sh

echo "== Sanitizer build (address, undefined behaviour)"
cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=Debug -DLUMENOR_WERROR=ON -DLUMENOR_SANITIZE=ON \
      -DLUMENOR_GUI=OFF -DLUMENOR_BENCH=OFF
cmake --build build-sanitize -j"$jobs"
echo "== Tests under sanitizers"
ctest --test-dir build-sanitize --output-on-failure -j"$jobs"

echo "== Fuzzing (30 s per target; scripts/fuzz.sh SECONDS for longer runs)"
scripts/fuzz.sh 30

echo "== Windows build under Wine (unit and window tests, lumenor-cli.exe and lumenor.exe against the simulated meter, zip and MSI)"
scripts/test-windows.sh

echo "== No process left behind (simulators, programs from the build folders)"
scripts/leftover-processes.sh "$PWD"
