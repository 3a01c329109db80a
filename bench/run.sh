#!/usr/bin/env bash
# Times zr611 against GnuCOBOL's source pass, `cobc -E -fixed FILE -o
# /dev/null` (its output thrown away, as zr611's console output is), on two
# shapes of synthetic program (bench/generate.py): the standard one, and the
# dense-statement one (--dense-statements), each at 100,000 and 200,000
# lines. zr611 and cobc run in turn, one warm-up and 7 timed runs of each;
# medians on the monotonic clock, their ratio, the 200k/100k ratio, peak
# resident memory (also for a 100,000-line program that is almost all
# FILE-CONTROL), and for both shapes at 100,000 lines the instructions per
# input line that callgrind counts (a figure that does not depend on the
# machine's load). zr611 runs with its answers piped in: full reformatting,
# the shipped indent tables, and the XREF report. Every run must be
# accepted: exit status 0, END-OF-SOURCE-LISTING as the last line, an XREF
# report. A 20,000-line program of each shape without EXEC SQL and its zr611
# output must pass cobc -fsyntax-only.
#
# usage: bench/run.sh [build-dir]     (JOBS=n for the build, default 2;
#                                      CALLGRIND=0 leaves the counts out)
# Targets: at 100k lines zr611 at most 0.10 of cobc's time on both shapes;
# 200k at most 2.1 x 100k; peak RSS at most 4 MB (4096 kB) in every run;
# at most 2,500 instructions per input line on the standard shape and
# 3,000 on the dense one.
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

# shape name -> generate.py options
declare -A shape_options=([standard]="" [dense]="--dense-statements")
shapes=(standard dense)

# The generated programs are real COBOL, and so is their reformatted form:
# all pass GnuCOBOL's syntax check (without the EXEC SQL blocks, which need
# a precompiler).
syntax="accepted"
for shape in "${shapes[@]}"; do
  # shellcheck disable=SC2086
  python3 bench/generate.py 20000 "$work/S${shape:0:1}.CBL" --no-sql ${shape_options[$shape]}
  answers "S${shape:0:1}.CBL"
  accepted "S${shape:0:1}.CBL"
  for f in "S${shape:0:1}.CBL" OUT.CBL; do
    (cd "$work" && cobc -fsyntax-only -flisting-statements=ok -fixed "$f" >/dev/null 2>&1) ||
      syntax="REJECTED ($shape: $f)"
  done
done

echo "machine: $(nproc) cores, $(awk -F: '/model name/ {print $2; exit}' /proc/cpuinfo | sed 's/^ *//')"
echo "load average: $(cut -d' ' -f1-3 /proc/loadavg)"
echo "commit: $(git rev-parse --short HEAD)$(git diff --quiet HEAD -- . 2>/dev/null || echo ' (with changes)'), $(date -u +%Y-%m-%d)"
echo "yardstick: cobc -E -fixed FILE -o /dev/null; zr611 and cobc run in turn, medians of 7"
declare -A zr cb rss ratio scale per_line
for shape in "${shapes[@]}"; do
  for n in 100000 200000; do
    src=${shape:0:1}$n.CBL
    # shellcheck disable=SC2086
    python3 bench/generate.py "$n" "$work/$src" ${shape_options[$shape]}
    answers "$src"
    accepted "$src"
    read -r zr[$shape$n] cb[$shape$n] < <(python3 "$bench/timeit.py" 7 "$work" "$work/$src.answers" "$zr611" \
      --vs - cobc -E -fixed "$src" -o /dev/null)
    rss[$shape$n]=$(peak_rss "$src")
    ratio[$shape$n]=$(awk -v a="${zr[$shape$n]}" -v b="${cb[$shape$n]}" 'BEGIN {printf "%.3f", a / b}')
    printf '%-8s %6d lines (%d output lines): zr611 %.4f s, cobc -E %.4f s, zr611/cobc %s, zr611 peak RSS %s kB\n' \
      "$shape" "$n" "$(tr -d '\032' <"$work/OUT.CBL" | wc -l)" "${zr[$shape$n]}" "${cb[$shape$n]}" \
      "${ratio[$shape$n]}" "${rss[$shape$n]}"
  done
  scale[$shape]=$(awk -v a="${zr[${shape}200000]}" -v b="${zr[${shape}100000]}" 'BEGIN {printf "%.2f", a / b}')
  echo "$shape: zr611 200k/100k time ratio ${scale[$shape]}"
done
python3 bench/generate.py 100000 "$work/H100000.CBL" --control-heavy
answers H100000.CBL
accepted H100000.CBL
rss[heavy]=$(peak_rss H100000.CBL)
echo "100000 lines, almost all FILE-CONTROL: zr611 peak RSS ${rss[heavy]} kB"
counted=no
if [ "${CALLGRIND:-1}" != 0 ] && command -v valgrind >/dev/null; then
  counted=yes
  for shape in "${shapes[@]}"; do
    src=${shape:0:1}100000.CBL
    (cd "$work" && valgrind --tool=callgrind --callgrind-out-file=cg.out "$zr611" \
       <"$src.answers" >/dev/null 2>cg.log || true)
    refs=$(awk '/refs:/ {print $NF}' "$work/cg.log" | tr -d ,)
    lines=$(wc -l <"$work/$src")
    per_line[$shape]=$((refs / lines))
    printf '%-8s callgrind: %s instructions for %s input lines, %s per line\n' "$shape" "$refs" "$lines" \
      "${per_line[$shape]}"
  done
fi
maxrss=$(printf '%s\n' "${rss[@]}" | sort -n | tail -n 1)
echo "cobc -fsyntax-only of 20000-line programs of both shapes and of their zr611 output: $syntax"
for shape in "${shapes[@]}"; do
  echo "target $shape 100k zr611 <= 0.10 x cobc: $(verdict "${ratio[${shape}100000]} <= 0.10")"
  echo "target $shape 200k <= 2.1 x 100k: $(verdict "${scale[$shape]} <= 2.1")"
done
echo "target peak RSS <= 4096 kB: $(verdict "$maxrss <= 4096")"
if [ "$counted" = yes ]; then
  echo "target standard <= 2500 instructions per line: $(verdict "${per_line[standard]} <= 2500")"
  echo "target dense <= 3000 instructions per line: $(verdict "${per_line[dense]} <= 3000")"
fi
