#!/usr/bin/env bash
# Renders the window's icon (dist/linux/org.lumenor.lumenor.svg) as the PNG icons kept beside it in
# dist/linux/icons/ (SIZExSIZE/org.lumenor.lumenor.png): a desktop or toolkit that draws no SVG, Qt
# without its SVG module among them, takes those. Run it after changing the SVG; it needs
# rsvg-convert (Debian librsvg2-bin). With --check it renders to a scratch folder and fails when the
# kept icons differ from the SVG.
set -euo pipefail
cd "$(dirname "$0")/.."
id=org.lumenor.lumenor
sizes=(48 64 128 256)
out=dist/linux/icons
if [ "${1:-}" = --check ]; then
    out=$(mktemp -d)
    trap 'rm -rf "$out"' EXIT
fi
for size in "${sizes[@]}"; do
    mkdir -p "$out/${size}x$size"
    rsvg-convert -w "$size" -h "$size" -o "$out/${size}x$size/$id.png" "dist/linux/$id.svg"
done
if [ "${1:-}" = --check ]; then
    for size in "${sizes[@]}"; do
        cmp -s "$out/${size}x$size/$id.png" "dist/linux/icons/${size}x$size/$id.png" \
            || { echo "render-icons: dist/linux/icons/${size}x$size/$id.png differs from the SVG" >&2; exit 1; }
    done
    echo "render-icons: the PNG icons match the SVG"
fi
