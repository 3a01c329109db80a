#!/usr/bin/env bash
# Builds the programs and starts one of them (zr611 unless "zr612" is given)
# in build/try, a folder that holds the sample program SAMPLE.CBL with its
# input data ORDERS.DAT, the shipped indent tables INDENT1.VRT and
# INDENT2.VRT and a labels file LABELS.VRT. Answer the questions; the input
# is SAMPLE.CBL.
#   bash scripts/try.sh [zr611|zr612]
set -euo pipefail
cd "$(dirname "$0")/.."
program=${1:-zr611}
case "$program" in
  zr611|zr612) ;;
  *) echo "usage: $0 [zr611|zr612]" >&2; exit 64 ;;
esac

cmake -S . -B build >/dev/null
cmake --build build -j "$(nproc)" --target zr611 zr612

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

echo "In $PWD/$folder: input file SAMPLE.CBL; give the output a name such as OUT.CBL."
cd "$folder"
exec "../$program"
