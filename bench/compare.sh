#!/usr/bin/env bash
# Runs two builds of zr611 and zr612 side by side on the same inputs with the
# same answers and reports every output file (output source, XREF report,
# transcript, exit status) that differs between them. Used to show that a
# change made for speed leaves every byte of the output as it was.
#
# usage: bench/compare.sh REFERENCE-DIR CANDIDATE-DIR [INPUT...]
#   the dirs hold zr611 and zr612 binaries; the inputs default to generated
#   programs of several sizes and both shapes, the test fixture programs and
#   the programs of the shared corpus (../shared/corpus, or $CORPUS).
set -uo pipefail
cd "$(dirname "$0")/.."
ref=$(cd "$1" && pwd)
new=$(cd "$2" && pwd)
shift 2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

inputs=("$@")
if [ ${#inputs[@]} -eq 0 ]; then
  for n in 500 5000 30000; do
    python3 bench/generate.py "$n" "$work/gen$n.cbl"
  done
  python3 bench/generate.py 4000 "$work/dense.cbl" --dense 2500
  python3 bench/generate.py 20000 "$work/heavy.cbl" --control-heavy
  python3 bench/generate.py 30000 "$work/statements.cbl" --dense-statements
  inputs=("$work"/gen*.cbl "$work/dense.cbl" "$work/heavy.cbl" "$work/statements.cbl" tests/fixtures/*/*.cbl)
  corpus=${CORPUS:-../shared/corpus}
  if [ -d "$corpus" ]; then inputs+=("$corpus"/*.cobol); fi
fi

# Answer sets: zr611 full with XREF, zr611 procedure-only with margin 16 and
# quotation marks, zr612 full with XREF, zr612 procedure-only.
answers() {  # variant program
  case $1 in
    611a) printf 'PROG\n\nN\n\nY\nY\n40\n\n\n\nIN.CBL\n\nOUT.CBL\nY\nXREF.LST\n' ;;
    611b) printf 'PROG\nD\nY\n16\n\n\nIN.CBL\n\nOUT.CBL\nN\n' ;;
    612a) printf 'PROG\n\nN\n\n\n\n30\n\n\n\nIN.CBL\n\nOUT.CBL\nY\nXREF.LST\n' ;;
    612b) printf 'PROG\n\nY\n\n\n\nIN.CBL\n\nOUT.CBL\nY\nXREF.LST\n' ;;
  esac
}

run() {  # dir binary variant input -> folder with the results
  local out=$work/run.$3.$(basename "$2")
  rm -rf "$out" && mkdir -p "$out"
  cp tests/fixtures/perf/INDENT1.VRT tests/fixtures/perf/INDENT2.VRT tests/fixtures/perf/LABELS.VRT "$out"/
  cp "$4" "$out/IN.CBL"
  (cd "$out" && answers "$3" | timeout 120 "$1/$2" >transcript.txt 2>&1; echo $? >status.txt)
  rm -f "$out/IN.CBL" "$out"/*.VRT
  echo "$out"
}

differences=0
checked=0
for input in "${inputs[@]}"; do
  for variant in 611a 611b 612a 612b; do
    program=zr${variant:0:3}
    a=$(run "$ref" "$program" "$variant" "$input")
    mv "$a" "$a.ref"
    b=$(run "$new" "$program" "$variant" "$input")
    checked=$((checked + 1))
    if ! diff -r -q "$a.ref" "$b" >/dev/null; then
      differences=$((differences + 1))
      echo "DIFFERENT: $program $variant $(basename "$input")"
      diff -r -q "$a.ref" "$b" | head -5
    fi
    rm -rf "$a.ref" "$b"
  done
done
echo "$checked runs compared, $differences different"
[ "$differences" -eq 0 ]
