#!/usr/bin/env bash
# Builds a seed corpus for fuzz_run: fuzz/make_seeds.sh <folder>
# Every COBOL fixture of the tree (and the committed fuzz/seeds/) is copied
# several times, each copy behind a different first byte, because the first
# byte of a fuzz input picks the variant and the dialog answers (bit 0 zr612,
# bit 1 Procedure Division only, bit 2 quotation mark, bit 3 margin 40,
# bits 4-5 short forms and other level numbers, bit 6 B margin 16).
set -euo pipefail
cd "$(dirname "$0")/.."
out=${1:?usage: fuzz/make_seeds.sh <folder>}
mkdir -p "$out"
n=0
add() {  # add <option byte in octal> <file>
  printf "\\$1" > "$out/seed$n"
  cat "$2" >> "$out/seed$n"
  n=$((n + 1))
}
shopt -s nullglob nocaseglob
for f in fuzz/seeds/*; do cp "$f" "$out/own-$(basename "$f")"; done
for f in tests/fixtures/*/*.cbl tests/corpus/*.cbl; do
  for option in 000 001 070 131 002 003 106; do add "$option" "$f"; done
done
echo "$(ls "$out" | wc -l) seeds in $out"
