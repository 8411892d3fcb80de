#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for a while (default 30 s) from the seed
# corpora in tests/fuzz/corpus; new inputs go to build-fuzz/corpus. A crash stops the run and
# leaves its input as build-fuzz/crash-*: reproduce with `build-fuzz/bin/TARGET FILE`.
#   scripts/fuzz.sh            every target, 30 s each
#   scripts/fuzz.sh 600 AnswersFuzz
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-30}
shift || true
targets=("$@")
[ ${#targets[@]} -eq 0 ] && targets=(FrameDecoderFuzz AnswersFuzz TextFilesFuzz LineMonitorFuzz LogReaderFuzz SerialListFuzz TelnetFuzz)

cmake -S . -B build-fuzz -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLUMENOR_FUZZ=ON \
      -DLUMENOR_WERROR=ON > /dev/null
cmake --build build-fuzz -j"$(nproc 2>/dev/null || echo 2)" --target "${targets[@]}"
# The longest input worth trying, per target. A full template file as the template writer writes
# it (50 holidays and 12 months of three days, every day split into 48 half-hour zones, 50 summer
# time dates, every primary value at its widest) measures about 227 KB, so 256 KiB takes it whole;
# the answers target reads a command byte and at most 250 data bytes; the decoder target sees
# twice what one exchange ever reads (1024 bytes), and so does the monitor target; a log line of a
# full receive buffer is about 3 KB, so the log reader gets room for a few of them; a serial list
# of a few hundred meters fits in 4 KiB.
max_len() {
  case "$1" in
    TextFilesFuzz) echo 262144 ;;
    FrameDecoderFuzz|LineMonitorFuzz) echo 2048 ;;
    LogReaderFuzz) echo 16384 ;;
    SerialListFuzz) echo 4096 ;;
    *) echo 600 ;;
  esac
}
for target in "${targets[@]}"; do
  echo "== Fuzzing $target for $seconds s"
  mkdir -p "build-fuzz/corpus/$target"
  status=0
  (cd build-fuzz && "bin/$target" -max_total_time="$seconds" -max_len="$(max_len "$target")" -print_final_stats=0 \
      "corpus/$target" "../tests/fuzz/corpus/$target" > "$target.log" 2>&1) || status=$?
  grep -E "^(Done|==[0-9]+==|SUMMARY)" "build-fuzz/$target.log" || true
  if [ "$status" -ne 0 ]; then
    echo "$target found a fault (exit $status); its output is in build-fuzz/$target.log" >&2
    exit "$status"
  fi
done
