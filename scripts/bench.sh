#!/usr/bin/env bash
# Builds and runs the benchmarks, then prints every figure with its aim (medians of repeated runs).
# The build folder is build/ unless BUILD_DIR says otherwise; JOBS sets the build's parallel jobs.
set -euo pipefail
cd "$(dirname "$0")/.."

build=${BUILD_DIR:-build}
jobs=${JOBS:-$(nproc 2>/dev/null || echo 2)}
export QT_QPA_PLATFORM=offscreen

benches=(bench_operations bench_batch bench_cli_process bench_text_files bench_decode_log StartupBench ListViewRepaint PageListRepaint
         MonitorPaced bench_network)
cmake -S . -B "$build" -DLUMENOR_BENCH=ON >/dev/null
cmake --build "$build" -j"$jobs" --target "${benches[@]}"

out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
for b in "${benches[@]}"; do
  echo "== $b" >&2
  "$build/bin/$b" --benchmark_repetitions=5 --benchmark_report_aggregates_only=true \
                  --benchmark_out="$out/$b.json" --benchmark_out_format=json >&2
done
python3 scripts/bench_summary.py "$out"/*.json
