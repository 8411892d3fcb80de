#!/usr/bin/env bash
# Builds Qt 6 (Core, Gui, Widgets, Test and the windows, offscreen and minimal platforms) for 64-bit
# Windows with mingw-w64, from Debian's own qt6-base source package. A Qt cross build takes its
# tools (moc, rcc, uic) from the host, so the source must be the host Qt's version exactly.
#
# The result is kept outside the checkout, in a folder named by the Qt version, the compiler's
# version and this script's hash: a second run with the same key only prints that folder.
#   scripts/build-qt-windows.sh            prints the Qt prefix on its last line
#   LUMENOR_QT_CACHE=DIR                   where the cache lives (default ~/.cache/lumenor/qt-windows)
#   LUMENOR_QT_JOBS=N                      parallel build jobs (default: all processors)
set -euo pipefail
script=$(readlink -f "$0")
cache=${LUMENOR_QT_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/lumenor/qt-windows}
jobs=${LUMENOR_QT_JOBS:-$(nproc 2>/dev/null || echo 2)}
cxx=x86_64-w64-mingw32-g++-posix

say() { echo "build-qt-windows: $*" >&2; }
fail() { say "$*"; exit 1; }

packages=(qt6-base-dev qt6-base-dev-tools g++-mingw-w64-x86-64-posix cmake ninja-build dpkg-dev perl xz-utils)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo=""; [ "$(id -u)" -ne 0 ] && sudo="sudo"
  say "installing ${missing[*]}"
  $sudo apt-get update >&2
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends "${missing[@]}" >&2
fi

qt_version=$(dpkg-query -W -f='${source:Version}' qt6-base-dev)
gcc_version=$(dpkg-query -W -f='${Version}' g++-mingw-w64-x86-64-posix)
script_hash=$(sha256sum "$script" | cut -c1-12)
key="qt6-base-${qt_version//:/_}_mingw-${gcc_version//:/_}_${script_hash}"
prefix=$cache/$key
if [ -f "$prefix/.complete" ]; then
  say "cached: $prefix"
  echo "$prefix"
  exit 0
fi

work=$cache/work-$key
rm -rf "$work"
mkdir -p "$work/apt/sources.list.d" "$work/apt/lists/partial" "$work/src"
trap 'rm -rf "$work"' EXIT

# Source entries made from the machine's own package sources, in a private folder: the system's
# lists stay as they are.
for f in /etc/apt/sources.list.d/*.sources; do
  [ -f "$f" ] || continue
  # One stanza per paragraph; a stanza that holds binary packages gets its source twin.
  awk 'BEGIN { RS = ""; ORS = "\n\n" }
       /(^|\n)Types:[^\n]*deb([ \t]|\n|$)/ { sub(/Types:[^\n]*/, "Types: deb-src"); print }' "$f" \
    >"$work/apt/sources.list.d/$(basename "$f")"
done
for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
  [ -f "$f" ] || continue
  sed -n 's/^[[:space:]]*deb[[:space:]]/deb-src /p' "$f" >>"$work/apt/sources.list.d/from-lists.list"
done
apt_options=(-o "Dir::Etc::SourceList=/dev/null" -o "Dir::Etc::SourceParts=$work/apt/sources.list.d"
             -o "Dir::State::Lists=$work/apt/lists" -o "Dir::Cache::pkgcache=" -o "Dir::Cache::srcpkgcache="
             -o "APT::Sandbox::User=root")
say "reading the source lists"
apt-get "${apt_options[@]}" update >&2 || say "some source lists could not be read (going on)"
say "fetching qt6-base $qt_version (the host's Qt)"
(cd "$work/src" && apt-get "${apt_options[@]}" source --download-only "qt6-base=$qt_version" >&2) ||
  fail "Debian's source archive has no qt6-base $qt_version, the version of the host's Qt (qt6-base-dev).
A Qt cross build runs the host's moc, rcc and uic, so the two must match: upgrade the host's Qt
(apt-get install qt6-base-dev) to the version the archive offers and run this script again."
dsc=$(ls "$work/src"/qt6-base_*.dsc)
dsc_version=$(sed -n 's/^Version: //p' "$dsc")
[ "$dsc_version" = "$qt_version" ] ||
  fail "the source package is qt6-base $dsc_version, but the host's Qt is $qt_version; they must match."
dpkg-source -x "$dsc" "$work/src/qtbase" >&2

# The compiler for Qt itself: the posix thread model, the mingw sysroot as find root, host programs.
cat >"$work/toolchain.cmake" <<EOF
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER $cxx)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)
set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
EOF

off=(sql network dbus xml concurrent printsupport vulkan zstd icu glib jpeg gif ico direct2d
     # With OpenGL off, Debian's tarball lacking the wintab header, and direct2d off, these three
     # fail to build or link unless switched off too.
     opengl tabletevent directwrite3
     system_zlib system_pcre2 system_png system_harfbuzz system_freetype system_doubleconversion)
features=()
for f in "${off[@]}"; do features+=("-DFEATURE_$f=OFF"); done

say "configuring Qt into $prefix"
# A prefix without its completion mark is what an interrupted run left: it is built anew.
rm -rf "$prefix"
# Qt's own build goes without the compiler cache: it is built once per key.
env -u CMAKE_CXX_COMPILER_LAUNCHER -u CMAKE_C_COMPILER_LAUNCHER \
  cmake -S "$work/src/qtbase" -B "$work/build" -G Ninja -Wno-dev \
  -DCMAKE_TOOLCHAIN_FILE="$work/toolchain.cmake" -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_INSTALL_PREFIX="$prefix" \
  -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
  -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF \
  -DINPUT_opengl=no "${features[@]}" >"$work/configure.log" 2>&1 ||
  { tail -n 40 "$work/configure.log" >&2; fail "Qt's configure failed"; }
say "building Qt ($jobs jobs)"
cmake --build "$work/build" --parallel "$jobs" >"$work/build.log" 2>&1 ||
  { tail -n 40 "$work/build.log" >&2; fail "Qt's build failed"; }
cmake --install "$work/build" >"$work/install.log" 2>&1 ||
  { tail -n 20 "$work/install.log" >&2; fail "Qt's install failed"; }
for dll in Qt6Core Qt6Gui Qt6Widgets Qt6Test; do
  [ -f "$prefix/bin/$dll.dll" ] || fail "the build made no $dll.dll"
done
for plugin in platforms/qwindows platforms/qoffscreen platforms/qminimal styles/qwindowsvistastyle; do
  [ -f "$prefix/plugins/$plugin.dll" ] || fail "the build made no plugins/$plugin.dll"
done
echo "qt6-base $qt_version, $cxx $gcc_version, script $script_hash" >"$prefix/.complete"
say "built: $prefix"
echo "$prefix"
