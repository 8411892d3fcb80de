#!/usr/bin/env bash
# Fails, naming them, when processes run a program file from under one of the folders given:
#   leftover-processes.sh FOLDER...
# The test scripts end with it, so that a simulator or a program they started and lost track of
# (a background job that was a shell rather than the program) is told instead of left running.
# Only processes whose program this user may look at are seen (all of them for root).
set -euo pipefail
[ $# -gt 0 ] || { echo "usage: leftover-processes.sh FOLDER..." >&2; exit 2; }
folders=()
for folder in "$@"; do folders+=("$(realpath -m "$folder")/"); done
left=0
for proc in /proc/[0-9]*; do
    exe=$(readlink "$proc/exe" 2>/dev/null) || continue
    for folder in "${folders[@]}"; do
        if [[ $exe == "$folder"* ]]; then
            pid=${proc#/proc/}
            echo "left running: pid $pid ($(ps -o user=,ppid=,args= -p "$pid" 2>/dev/null || echo "$exe"))" >&2
            left=1
        fi
    done
done
exit $left
