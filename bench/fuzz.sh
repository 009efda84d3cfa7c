#!/usr/bin/env bash
# Runs every fuzz target in turn for the given time (and at most the given
# number of executions), starting from its committed seeds, and prints the
# executions, their rate and the findings of each. New inputs and findings
# stay in the work folder; a finding's input is what to add to the seeds
# once its fault is fixed.
# Usage: bench/fuzz.sh [seconds per target] [build-dir] [max executions] [work-dir]
# The build dir needs VELMORA_FUZZ=ON (scripts/test.sh's build-asan has it); an
# optimised one runs several times faster:
#   CC=clang-14 CXX=clang++-14 cmake -S . -B build-fuzz -G Ninja -DVELMORA_FUZZ=ON -DVELMORA_TESTS=OFF
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
build=${2:-build-asan}
runs=${3:--1}
work=${4:-$(mktemp -d)}
cmake --build "$build" --target velmora_fuzz >/dev/null

printf '%-20s %12s %10s %9s\n' target executions exec/s findings
for corpus in fuzz/corpus/*/; do
  name=$(basename "$corpus")
  mkdir -p "$work/$name/corpus" "$work/$name/findings"
  log="$work/$name/log"
  # -timeout: an input that takes 10 s counts as a hang; -rss_limit_mb: as a leak of memory.
  "$build/fuzz/fuzz_$name" -max_total_time="$seconds" -runs="$runs" -timeout=10 \
    -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$work/$name/findings/" \
    "$work/$name/corpus" "$corpus" >"$log" 2>&1 || true
  executions=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
  rate=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log")
  findings=$(find "$work/$name/findings" -type f | wc -l)
  printf '%-20s %12s %10s %9s\n' "$name" "${executions:-?}" "${rate:-?}" "$findings"
done
echo "logs, new inputs and findings: $work"
