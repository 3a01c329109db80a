#!/usr/bin/env bash
# Installs what building needs (scripts/deps.sh), builds the programs and
# starts one of them (zr611 unless "zr612" is given) in build/try, a folder
# that holds the sample program SAMPLE.CBL with its input data ORDERS.DAT,
# the shipped indent tables INDENT1.VRT and INDENT2.VRT and a labels file
# LABELS.VRT. From a terminal, answer the questions; the input is SAMPLE.CBL.
# When standard input is a pipe or a file, the program reads one answer per
# line from it, as it always does:
#   bash scripts/try.sh [zr611|zr612] [< sample/answers.txt]
set -euo pipefail
cd "$(dirname "$0")/.."
program=${1:-zr611}
case "$program" in
  zr611|zr612) ;;
  *) echo "usage: $0 [zr611|zr612]" >&2; exit 64 ;;
esac

# Nothing before the program itself reads standard input: it holds the answers.
bash scripts/deps.sh build </dev/null
cmake -S . -B build </dev/null >/dev/null
cmake --build build -j "$(nproc)" --target zr611 zr612 </dev/null

folder=build/try
mkdir -p "$folder"
cp sample/SAMPLE.CBL sample/ORDERS.DAT sample/LABELS.VRT "$folder"/
for table in INDENT1.VRT INDENT2.VRT; do
  if [ -f "data/$table" ]; then
    cp "data/$table" "$folder"/
  else
    echo "warning: data/$table is missing; the run will stop at the table question" >&2
  fi
done

if [ -t 0 ]; then
  echo "In $PWD/$folder: input file SAMPLE.CBL; give the output a name such as OUT.CBL."
else
  echo "In $PWD/$folder: $program reads its answers from standard input."
fi
cd "$folder"
exec "../$program"
