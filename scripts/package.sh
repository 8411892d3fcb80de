#!/usr/bin/env bash
# Builds the Debian package of Lumenor with CPack: a Release build of the three programs for /usr
# (no tests, no benchmarks) in its own folder, with Debian's hardening flags, then `cpack -G DEB`.
# The package lands in build-package/, and its path is the last line printed. Install it with:
# sudo apt install ./build-package/lumenor_*.deb
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh
dir=build-package
jobs=$(nproc 2>/dev/null || echo 2)
export CMAKE_CXX_COMPILER_LAUNCHER=ccache CCACHE_BASEDIR=$PWD CCACHE_NOHASHDIR=1
# The flags Debian builds its own packages with (hardening, fortify, relro and now).
eval "$(DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --export=sh)"

cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
      -DLUMENOR_TESTS=OFF -DLUMENOR_BENCH=OFF -DLUMENOR_WERROR=OFF >/dev/null
cmake --build "$dir" -j"$jobs"
rm -f "$dir"/lumenor_*.deb
(cd "$dir" && cpack -G DEB >/dev/null)
ls "$dir"/lumenor_*.deb
