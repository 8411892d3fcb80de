#!/usr/bin/env bash
# Packs a Windows build with the window: BUILD/lumenor-VERSION-win64.zip (both programs, the Qt and
# compiler run-time DLLs they use, Qt's Windows platform and style, Qt's Russian translation, the
# read-me) and BUILD/lumenor-VERSION-win64.msi, an installer of the same files built with wixl.
#   scripts/package-windows.sh BUILD QT_PREFIX
set -euo pipefail
build=$(readlink -f "$1")
qt=$(readlink -f "$2")
cd "$(dirname "$0")/.."
root=$PWD

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
name=lumenor-$version-win64
stage=$build/package/$name
rm -rf "$build/package"
mkdir -p "$stage/platforms" "$stage/styles" "$stage/translations"

cp "$build/bin/lumenor.exe" "$build/bin/lumenor-cli.exe" "$stage/"
for dll in Qt6Core Qt6Gui Qt6Widgets; do cp "$qt/bin/$dll.dll" "$stage/"; done
for dll in libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll; do
  cp "$(x86_64-w64-mingw32-g++-posix -print-file-name=$dll)" "$stage/"
done
cp "$qt/plugins/platforms/qwindows.dll" "$stage/platforms/"
cp "$qt/plugins/styles/qwindowsvistastyle.dll" "$stage/styles/"
cp /usr/share/qt6/translations/qtbase_ru.qm "$stage/translations/"
# Qt looks for its plugins and translations beside the program rather than in its build prefix.
# Without their debugging sections: the zip is a fifth of the size.
x86_64-w64-mingw32-strip --strip-debug "$stage"/*.exe "$stage"/*.dll "$stage"/*/*.dll
printf '[Paths]\r\nPrefix = .\r\nPlugins = .\r\nTranslations = translations\r\n' >"$stage/qt.conf"
cat dist/windows/lumenor.txt dist/windows/lumenor-cli.txt | sed 's/$/\r/' >"$stage/README.txt"  # CR LF for Notepad

# Every DLL a shipped file loads is shipped too, or is one of Windows' own.
for file in "$stage"/*.exe "$stage"/*.dll "$stage"/*/*.dll; do
  for dll in $(x86_64-w64-mingw32-objdump -p "$file" | sed -n 's/^\s*DLL Name: //p'); do
    case $dll in
      Qt6*|lib*) [ -f "$stage/$dll" ] || { echo "$(basename "$file") needs $dll, which is not packed"; exit 1; } ;;
    esac
  done
done

rm -f "$build/$name.zip"
(cd "$build/package" && cmake -E tar cf "$build/$name.zip" --format=zip "$name")
echo "$build/$name.zip"

# The installer: the staged folder as one component per file under Program Files\Lumenor, and the
# Start-menu shortcut (dist/windows/lumenor.wxs).
(cd "$stage" && find . -type f | sort |
  wixl-heat -p ./ --component-group ProgramFiles --var var.SourceDir --directory-ref INSTALLDIR --win64) \
  >"$build/package/files.wxs"
# wixl takes the files by paths relative to where it runs.
(cd "$stage" && wixl -a x64 -D Version="$version" -D SourceDir=. -D Win64=yes -o "$build/$name.msi" \
  "$root/dist/windows/lumenor.wxs" "$build/package/files.wxs")
echo "$build/$name.msi"
