#!/usr/bin/env bash
# Builds a seed corpus: fuzz/make_seeds.sh <folder> [run|files|dialog]
# Every COBOL fixture of the tree (and, for fuzz_run, the committed
# fuzz/seeds/) is copied several times, each copy behind a different first
# byte, because the first byte of a fuzz input picks the variant and the
# dialog answers (bit 0 zr612, bit 1 Procedure Division only, bit 2
# quotation mark, bit 3 margin 40, bit 4 short forms, bit 5 other level
# numbers, bit 6 B margin 16, bit 7 XREF report). For fuzz_files ("files")
# the shipped indent tables and sample labels file come before the source,
# each part ended by the separator bytes 0xFF 0xFE. For fuzz_dialog the seeds
# are typed answer scripts (first byte: bit 0 zr612, bit 1 keys waiting during
# the run, bit 2 terminal renderer).
set -euo pipefail
cd "$(dirname "$0")/.."
out=${1:?usage: fuzz/make_seeds.sh <folder> [run|files|dialog]}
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
if [ "$kind" = dialog ]; then
  scripts=(
    'PROG\n\n\n\n\n\n\n\n\n\nINPUT.CBL\n\nOUTPUT.CBL\nY\nXREF.LST\n'
    'PROG\nD\nY\n\nINDENT1.VRT\nINDENT2.VRT\nINPUT.CBL\nW.WRK\nOUT.CBL\nY\nX.LST\n'
    'PROGRAMNAMELONG\ns\nn\n02;04;06;08;10;12\ny\nY\n99\n2A\n-3\n30\n16\n\n\nINPUT.CBL\n\nOUTPUT.CBL\nN\n'
    'AB\033[DC\033[3~\177\033[CX\tY\033OD\010Z\n\033\n\n\n\n\n\n\n\nC:INDENT1.VRT\nB:INDENT2.VRT\nINPUT.CBL\n\nOUTPUT.CBL\nY\n#\n'
    'P\n\n\n\n\n\n\n\n\n\n#\n'
    'P\n\nY\n\n\n\nINPUT.CBL\n\nOUT\n\n\033\033\033'
    'P\n\n\n\n\n\n\n\nLABELS.VRT\n\n\nINPUT.CBL\nX\nINPUT.CBL\n'
  )
  for script in "${scripts[@]}"; do
    for option in 000 001 002 004 007; do
      printf "\\$option$script" > "$out/seed$n"
      n=$((n + 1))
    done
  done
  echo "$(ls "$out" | wc -l) seeds in $out"
  exit 0
fi
shopt -s nullglob nocaseglob
if [ "$kind" = run ]; then
  for f in fuzz/seeds/*; do cp "$f" "$out/own-$(basename "$f")"; done
fi
for f in tests/fixtures/*/*.cbl tests/corpus/*.cbl; do
  for option in 000 001 070 131 202 203 106; do add "$option" "$f"; done
done
echo "$(ls "$out" | wc -l) seeds in $out"
