#!/usr/bin/env bash
# Peak resident memory of WebRequest on a large answer, plain and decoded
# from a declared charset, as a multiple of the body: (peak of the fetch -
# peak of a fetch of a small page) / body bytes, measured in the same run.
# Usage: bench/charset_memory_bench.sh [build-dir] [body-MB]
set -euo pipefail
build=${1:-build}
megabytes=${2:-300}
bytes=$((megabytes << 20))
cmake --build "$build" --target charset_memory_bench >/dev/null
bench="$build/bench/charset_memory_bench"

portFile=$(mktemp)
"$bench" serve "$bytes" >"$portFile" &
server=$!
trap 'kill "$server" 2>/dev/null; rm -f "$portFile"' EXIT
for ((i = 0; i < 100; i++)); do [[ -s $portFile ]] && break; sleep 0.1; done
port=$(head -n 1 "$portFile")
[[ -n $port ]] || { echo "charset_memory_bench: the server did not start" >&2; exit 1; }

# Prints the peak resident memory in kB of one fetch.
peak() { /usr/bin/time -f '%M' "$bench" fetch "$port" "$1" 2>&1 >/dev/null | tail -n 1; }

base=$(peak none)
echo "body ${megabytes} MB; small fetch alone ${base} kB"
for page in /plain /decoded /decoded-ascii; do
  kb=$(peak "$page")
  case $page in /plain) target=2.2 ;; *) target=2.5 ;; esac
  awk -v p="$page" -v k="$kb" -v b="$base" -v n="$bytes" -v t="$target" \
    'BEGIN {printf "%-15s peak %8d kB  (peak - small) / body %.2f  (target <= %s)\n", p, k, (k - b) * 1024 / n, t}'
done
