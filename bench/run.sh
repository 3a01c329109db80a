#!/usr/bin/env bash
# Times zr611 against GnuCOBOL's source pass (cobc -E -fixed) on synthetic
# programs of 100,000 and 200,000 lines (bench/generate.py): one warm-up and
# 5 timed runs of each, medians on the monotonic clock, their ratio, the
# 200k/100k ratio, peak resident memory (also for a 100,000-line program
# that is almost all FILE-CONTROL), and an instruction count from callgrind.
# zr611 runs with its answers piped in: full reformatting, the shipped
# indent tables, and the XREF report. Every run must be accepted: exit
# status 0, END-OF-SOURCE-LISTING as the last line, an XREF report. A
# 20,000-line generated program without EXEC SQL and its zr611 output must
# both pass cobc -fsyntax-only.
#
# usage: bench/run.sh [build-dir]     (JOBS=n for the build, default 2)
# Targets: 100k median at most 1/10 of cobc's; 200k at most 2.2 x 100k;
# peak RSS at most 8 MB (8192 kB) in every run.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-release}
bash scripts/deps.sh bench </dev/null
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" -j "${JOBS:-2}" --target zr611 >/dev/null
zr611=$(cd "$build" && pwd)/zr611
bench=$(pwd)/bench
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp data/INDENT1.VRT data/INDENT2.VRT "$work"/

answers() {  # input -> answer file for a full run with the XREF report
  printf 'BENCH\n\n\n\n\n\n\n\n\n\n%s\n\nOUT.CBL\nY\nXREF.LST\n' "$1" >"$work/$1.answers"
}

accepted() {  # input: a run ended cleanly with the whole output
  local status=0
  (cd "$work" && rm -f OUT.CBL XREF.LST && "$zr611" <"$1.answers" >/dev/null) || status=$?
  local last
  last=$(tr -d '\032' <"$work/OUT.CBL" | tail -n 1 | cut -c8-29)
  if [ "$status" -ne 0 ] || [ "$last" != "END-OF-SOURCE-LISTING." ] || [ ! -s "$work/XREF.LST" ]; then
    echo "zr611 did not accept $1 (exit status $status, last line '$last')" >&2
    exit 1
  fi
}

peak_rss() {  # input -> kB
  (cd "$work" && /usr/bin/time -v "$zr611" <"$1.answers" 2>&1 >/dev/null |
     awk -F: '/Maximum resident set size/ {gsub(/ /, "", $2); print $2}')
}

verdict() { if awk "BEGIN {exit !($1)}"; then echo met; else echo MISSED; fi; }

# The generated program is real COBOL, and so is its reformatted form: both
# pass GnuCOBOL's syntax check (without the EXEC SQL blocks, which need a
# precompiler).
python3 bench/generate.py 20000 "$work/S20000.CBL" --no-sql
answers S20000.CBL
accepted S20000.CBL
syntax="accepted"
for f in S20000.CBL OUT.CBL; do
  (cd "$work" && cobc -fsyntax-only -flisting-statements=ok -fixed "$f" >/dev/null 2>&1) || syntax="REJECTED ($f)"
done

echo "machine: $(nproc) cores, $(awk -F: '/model name/ {print $2; exit}' /proc/cpuinfo | sed 's/^ *//')"
echo "load average: $(cut -d' ' -f1-3 /proc/loadavg)"
declare -A zr cb rss
for n in 100000 200000; do
  src=B$n.CBL
  python3 bench/generate.py "$n" "$work/$src"
  answers "$src"
  accepted "$src"
  zr[$n]=$(python3 "$bench/timeit.py" 5 "$work" "$work/$src.answers" "$zr611")
  cb[$n]=$(python3 "$bench/timeit.py" 5 "$work" - cobc -E -fixed "$src" -o OUT.I)
  rss[$n]=$(peak_rss "$src")
  printf '%6d lines (%d output lines): zr611 median %.4f s, cobc -E median %.4f s, ratio cobc/zr611 %.1f, zr611 peak RSS %s kB\n' \
    "$n" "$(tr -d '\032' <"$work/OUT.CBL" | wc -l)" "${zr[$n]}" "${cb[$n]}" \
    "$(awk -v a="${cb[$n]}" -v b="${zr[$n]}" 'BEGIN {print a / b}')" "${rss[$n]}"
done
python3 bench/generate.py 100000 "$work/H100000.CBL" --control-heavy
answers H100000.CBL
accepted H100000.CBL
rss[heavy]=$(peak_rss H100000.CBL)
echo "100000 lines, almost all FILE-CONTROL: zr611 peak RSS ${rss[heavy]} kB"
ratio=$(awk -v a="${zr[200000]}" -v b="${zr[100000]}" 'BEGIN {print a / b}')
printf 'zr611 200k/100k time ratio: %.2f\n' "$ratio"
if command -v valgrind >/dev/null; then
  (cd "$work" && valgrind --tool=callgrind --callgrind-out-file=cg.out "$zr611" \
     <B100000.CBL.answers >/dev/null 2>cg.log || true)
  printf 'callgrind instructions (100k lines): %s\n' "$(awk '/refs:/ {print $NF}' "$work/cg.log" | tr -d ,)"
fi
maxrss=$(printf '%s\n' "${rss[@]}" | sort -n | tail -n 1)
echo "cobc -fsyntax-only of a 20000-line generated program and of its zr611 output: $syntax"
echo "target 100k zr611 <= cobc/10: $(verdict "${zr[100000]} * 10 <= ${cb[100000]}")"
echo "target 200k <= 2.2 x 100k: $(verdict "$ratio <= 2.2")"
echo "target peak RSS <= 8192 kB: $(verdict "$maxrss <= 8192")"
