#!/usr/bin/env bash
# Builds the Debian package (scripts/package.sh) and checks it as a distribution would: its files
# against dist/linux/package-files.txt, its dependencies, the desktop entry, the AppStream
# metainfo, the three programs run from the unpacked package (--version, --help without a
# display, each against its man page and lumenor-cli against its completion), where an installed
# program keeps its files, and lintian, which fails it on any error. A second build must give the
# same bytes, and no process the check started may be left at its end.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD

scripts/package.sh
deb=$(ls build-package/lumenor_*.deb)
echo "== Package $deb"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "check-package: $*" >&2; exit 1; }

echo "== Files (dpkg-deb -c) against dist/linux/package-files.txt"
dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { sub(/^\./, "", $6); print $1, $2, $6 }' | sort >"$work/files.txt"
diff -u dist/linux/package-files.txt "$work/files.txt" || fail "the package's files differ from the expected list"

echo "== Control fields"
version=$(dpkg-deb -f "$deb" Version)
depends=$(dpkg-deb -f "$deb" Depends)
recommends=$(dpkg-deb -f "$deb" Recommends)
echo "Version: $version"
echo "Depends: $depends"
echo "Recommends: $recommends"
names() { tr ',' '\n' <<<"$1" | awk '{ print $1 }'; }
for needed in libqt6widgets6 libc6 libstdc++6; do
    grep -qxF "$needed" <<<"$(names "$depends")" || fail "Depends lacks $needed"
done
# The window runs without Qt's Russian texts: they are recommended, not required.
grep -qxF qt6-translations-l10n <<<"$(names "$recommends")" || fail "Recommends lacks qt6-translations-l10n"
! grep -qxF qt6-translations-l10n <<<"$(names "$depends")" || fail "Depends names qt6-translations-l10n"

echo "== The same bytes from a second build"
cp "$deb" "$work/first.deb"
# As a build at another time: every file made has a newer time stamp.
find build-package/bin build-package/dist -type f -exec touch {} +
scripts/package.sh >/dev/null
cmp "$work/first.deb" "$deb" || fail "a second build of the package gave other bytes"
echo "identical: $(sha256sum <"$deb" | cut -c1-16)"

echo "== PNG icons against the SVG"
if command -v rsvg-convert >/dev/null; then
    scripts/render-icons.sh --check || fail "the PNG icons were not rendered from the current SVG"
else
    echo "skipped: needs rsvg-convert (librsvg2-bin)"
fi

dpkg -x "$deb" "$work/root"
usr=$work/root/usr
echo "== desktop-file-validate"
desktop-file-validate "$usr"/share/applications/*.desktop
echo "== appstreamcli validate"
appstreamcli validate --pedantic --no-net "$usr"/share/metainfo/*.metainfo.xml

echo "== The unpacked programs against their man pages"
for program in lumenor lumenor-cli lumenor-sim; do
    completion=()
    [ "$program" = lumenor-cli ] && completion=("$usr/share/bash-completion/completions/lumenor-cli")
    tests/package/program-docs-check.sh "$usr/bin/$program" "$usr/share/man/man1/$program.1.gz" "$version" \
        "${completion[@]}"
done

echo "== Files of an installed program go to the per-user folder"
# Only a user other than the owner of the unpacked folder finds its /usr/bin closed to writing:
# the unpacked lumenor-cli reads the unpacked simulated meter as "nobody".
if [ "$(id -u)" -eq 0 ] && id nobody >/dev/null 2>&1; then
    home=$work/home
    mkdir -p "$home" && chown nobody "$home" && chmod 755 "$work"
    nobody=(setpriv --reuid=nobody --regid=nogroup --clear-groups env HOME="$home" XDG_DATA_HOME=)
    as_nobody() { "${nobody[@]}" "$@"; }
    ls -A "$usr/bin" >"$work/bin-before.txt"
    # exec: the background job is the simulator itself, so the kill below ends it.
    (exec "${nobody[@]}" "$usr/bin/lumenor-sim") >"$work/sim.out" 2>&1 &
    sim_pid=$!
    trap 'kill "$sim_pid" 2>/dev/null || true; wait "$sim_pid" 2>/dev/null || true; rm -rf "$work"' EXIT
    for _ in $(seq 100); do [ -s "$work/sim.out" ] && break; sleep 0.1; done
    as_nobody "$usr/bin/lumenor-cli" --port "$(head -n1 "$work/sim.out")" check \
        || fail "the unpacked lumenor-cli did not read the unpacked simulated meter"
    [ -s "$home/.local/share/Lumenor/lumenor.log" ] || fail "no exchange log in the per-user folder"
    ls -A "$usr/bin" | diff "$work/bin-before.txt" - || fail "a file was left beside the program"
    kill "$sim_pid"
    wait "$sim_pid" || true
    echo "the exchange log went to \$HOME/.local/share/Lumenor/, nothing beside the program"
else
    echo "skipped: needs root to run the programs as another user"
fi

echo "== lintian"
# Errors fail the check; the warnings left are listed in the README ("Install").
lintian --fail-on error --tag-display-limit 0 "$deb" | tee "$work/lintian.txt"

echo "== No process left"
scripts/leftover-processes.sh "$work" || fail "the check left processes running"
echo "Checked: the package's files, dependencies, a second build's bytes, desktop entry, metainfo,"
echo "programs, man pages, completion, per-user files and leftover processes; lintian:" \
     "$(grep -c '^E:' "$work/lintian.txt" || true) errors, $(grep -c '^W:' "$work/lintian.txt" || true) warnings."
