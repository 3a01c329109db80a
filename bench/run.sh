#!/usr/bin/env bash
# Times zr611 against GnuCOBOL's source pass (cobc -E -fixed) on synthetic
# programs of 100,000 and 200,000 lines: 5 runs each after a warm-up, medians,
# their ratio, the 200k/100k ratio, peak resident memory and an instruction
# count from callgrind.   usage: bench/run.sh [build-dir]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-release}
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" -j "$(nproc)" --target zr611 >/dev/null
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp data/INDENT1.VRT data/INDENT2.VRT "$work"/
zr611=$(cd "$build" && pwd)/zr611

answers() {  # program name, input, output
  printf 'BENCH\n\n\n\n\n\n\n\n\n\n%s\n\n%s\nY\nXREF.LST\n' "$1" "$2"
}

median() { sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }

now() { date +%s.%N; }

time_zr611() {  # lines -> median seconds
  local src=B$1.CBL
  (cd "$work" && answers "$src" OUT.CBL | "$zr611" >/dev/null)
  for i in 1 2 3 4 5; do
    local t0 t1
    t0=$(now)
    (cd "$work" && answers "$src" OUT.CBL | "$zr611" >/dev/null)
    t1=$(now)
    awk -v a="$t1" -v b="$t0" 'BEGIN {print a - b}'
  done | median
}

time_cobc() {
  local src=B$1.CBL
  (cd "$work" && cobc -E -fixed "$src" -o OUT.I)
  for i in 1 2 3 4 5; do
    local t0 t1
    t0=$(now)
    (cd "$work" && cobc -E -fixed "$src" -o OUT.I)
    t1=$(now)
    awk -v a="$t1" -v b="$t0" 'BEGIN {print a - b}'
  done | median
}

echo "machine: $(nproc) cores"
declare -A zr cb
for n in 100000 200000; do
  python3 bench/generate.py "$n" "$work/B$n.CBL"
  zr[$n]=$(time_zr611 "$n")
  cb[$n]=$(time_cobc "$n")
  rss=$(cd "$work" && answers "B$n.CBL" OUT.CBL | /usr/bin/time -v "$zr611" 2>&1 >/dev/null |
        awk -F: '/Maximum resident set size/ {gsub(/ /,"",$2); print $2}')
  printf '%6d lines: zr611 median %.4f s, cobc -E median %.4f s, ratio cobc/zr611 %.1f, zr611 peak RSS %s kB\n' \
    "$n" "${zr[$n]}" "${cb[$n]}" "$(awk -v a="${cb[$n]}" -v b="${zr[$n]}" 'BEGIN {print a / b}')" "$rss"
done
printf 'zr611 200k/100k time ratio: %.2f\n' "$(awk -v a="${zr[200000]}" -v b="${zr[100000]}" 'BEGIN {print a / b}')"
if command -v valgrind >/dev/null; then
  (cd "$work" && answers B100000.CBL OUT.CBL |
     valgrind --tool=callgrind --callgrind-out-file=cg.out "$zr611" >/dev/null 2>cg.log || true)
  printf 'callgrind instructions (100k lines): %s\n' "$(awk '/refs:/ {print $NF}' "$work/cg.log" | tr -d ,)"
fi
