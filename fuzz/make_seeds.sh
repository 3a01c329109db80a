#!/usr/bin/env bash
# Builds a seed corpus: fuzz/make_seeds.sh <folder> [run|files]
# Every COBOL fixture of the tree (and, for fuzz_run, the committed
# fuzz/seeds/) is copied several times, each copy behind a different first
# byte, because the first byte of a fuzz input picks the variant and the
# dialog answers (bit 0 zr612, bit 1 Procedure Division only, bit 2
# quotation mark, bit 3 margin 40, bit 4 short forms, bit 5 other level
# numbers, bit 6 B margin 16, bit 7 XREF report). For fuzz_files ("files")
# the shipped indent tables and sample labels file come before the source,
# each part ended by the separator bytes 0xFF 0xFE.
set -euo pipefail
cd "$(dirname "$0")/.."
out=${1:?usage: fuzz/make_seeds.sh <folder> [run|files]}
kind=${2:-run}
mkdir -p "$out"
n=0
add() {  # add <option byte in octal> <file>
  printf "\\$1" > "$out/seed$n"
  if [ "$kind" = files ]; then
    for part in data/INDENT1.VRT data/INDENT2.VRT sample/LABELS.VRT; do
      cat "$part" >> "$out/seed$n"
      printf '\377\376' >> "$out/seed$n"
    done
  fi
  cat "$2" >> "$out/seed$n"
  n=$((n + 1))
}
shopt -s nullglob nocaseglob
if [ "$kind" = run ]; then
  for f in fuzz/seeds/*; do cp "$f" "$out/own-$(basename "$f")"; done
fi
for f in tests/fixtures/*/*.cbl tests/corpus/*.cbl; do
  for option in 000 001 070 131 202 203 106; do add "$option" "$f"; done
done
echo "$(ls "$out" | wc -l) seeds in $out"
