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
# The flags Debian builds its own packages with (optimisation level, hardening, fortify, relro
# and now), given on every configure so that the cache never keeps older ones. CMake reads no
# CPPFLAGS: they join the compiler's flags, as Debian's own CMake packaging does. The checkout's
# path stays out of them, so that the compiler cache serves a clone in another folder.
eval "$(DEB_BUILD_MAINT_OPTIONS="hardening=+all reproducible=-fixfilepath,-fixdebugpath" dpkg-buildflags --export=sh)"

# Every time stamp in the package is the release's (noon UTC of the date the install rules name),
# so that two builds of one release give the same bytes.
release_date=$(sed -n 's/^set(LUMENOR_RELEASE_DATE \([0-9-]*\))$/\1/p' cmake/Install.cmake)
[ -n "$release_date" ] || { echo "package.sh: no LUMENOR_RELEASE_DATE in cmake/Install.cmake" >&2; exit 1; }
SOURCE_DATE_EPOCH=$(date -u -d "$release_date 12:00" +%s)
export SOURCE_DATE_EPOCH

cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
      -DCMAKE_CXX_FLAGS="$CPPFLAGS $CXXFLAGS" -DCMAKE_CXX_FLAGS_RELEASE=-DNDEBUG \
      -DCMAKE_EXE_LINKER_FLAGS="$LDFLAGS" -DLUMENOR_TESTS=OFF -DLUMENOR_BENCH=OFF -DLUMENOR_WERROR=OFF >/dev/null
cmake --build "$dir" -j"$jobs"
rm -f "$dir"/lumenor_*.deb
(cd "$dir" && cpack -G DEB >/dev/null)
ls "$dir"/lumenor_*.deb
