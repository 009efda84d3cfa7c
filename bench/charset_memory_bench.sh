#!/usr/bin/env bash
# Peak resident memory of WebRequest on a large answer, plain and decoded
# from a declared charset, and of a song's resolution on answers of four
# shapes, as a multiple of the body: (peak of the fetch - peak of a fetch of
# a small page) / body bytes, measured in the same run.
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
peak() { /usr/bin/time -f '%M' "$bench" "$1" "$port" "$2" 2>&1 >/dev/null | tail -n 1; }

# Prints one row: name, peak kB, baseline kB, target.
row() {
  awk -v p="$1" -v k="$2" -v b="$3" -v n="$bytes" -v t="$4" \
    'BEGIN {printf "%-15s peak %8d kB  (peak - small) / body %.2f  (target <= %s)\n", p, k, (k - b) * 1024 / n, t}'
}

base=$(peak fetch none)
echo "body ${megabytes} MB; WebRequest, small fetch alone ${base} kB"
for page in /plain /decoded /decoded-ascii; do
  case $page in /plain) target=1.3 ;; *) target=2.0 ;; esac
  row "$page" "$(peak fetch "$page")" "$base" "$target"
done
base=$(peak resolve none)
echo "a song's resolution (the parse button), small answer alone ${base} kB"
for song in end chunked charset front; do
  case $song in charset) target=2.0 ;; *) target=1.3 ;; esac
  row "$song" "$(peak resolve "$song")" "$base" "$target"
done
