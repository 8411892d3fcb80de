#!/usr/bin/env bash
# Starts the window on a simulated meter under a virtual X server and drives it over the
# accessibility bus: the read button of "Текущие параметры", found by its caption, must fill the
# page from the meter. Needs a build (scripts/run.sh or scripts/test.sh) first.
set -euo pipefail
cd "$(dirname "$0")/.."
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
need=(xvfb at-spi2-core python3-pyatspi dbus-x11)
missing=()
for p in "${need[@]}"; do dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "ok installed" || missing+=("$p"); done
if [ ${#missing[@]} -gt 0 ]; then
  $sudo apt-get update && DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends "${missing[@]}"
fi

work=$(mktemp -d)
cp build/bin/lumenor "$work/"
pids=()
cleanup() { kill "${pids[@]}" 2>/dev/null || true; rm -rf "$work"; }
trap cleanup EXIT

export DISPLAY=:${LUMENOR_A11Y_DISPLAY:-97}
Xvfb "$DISPLAY" -screen 0 1280x800x24 >/dev/null 2>&1 & pids+=($!)
eval "$(dbus-launch --sh-syntax)"; pids+=("$DBUS_SESSION_BUS_PID")
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_QPA_PLATFORM=xcb
/usr/libexec/at-spi-bus-launcher --launch-immediately >/dev/null 2>&1 & pids+=($!)
(cd "$work" && ./lumenor --demo >/dev/null 2>&1) & pids+=($!)
/usr/bin/python3 scripts/a11y_read_parameters.py
