#!/usr/bin/env bash
# Times zrfmt over a folder of generated programs (bench/generate.py, sizes
# from 200 to about 1,000 lines, without EXEC SQL) with --jobs 1 and with
# every core: the median of 3 timed runs after a warm-up (bench/timeit.py),
# wall time and files per second. Each run writes every program into a
# folder of its own (-o), so the inputs stay the same from run to run. The
# no-loss check runs as by default; --allow-loss writes every program even
# where it reports something, so that every run does the same work; the
# same runs with --no-verify show the engine alone. Every
# run must end with exit status 0, and the --jobs 1 and all-core outputs
# must be identical.
#
# usage: bench/zrfmt.sh [build-dir] [programs]   (default build-release, 1000;
#        JOBS=n for the build, default 2)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-release}
count=${2:-1000}
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" -j "${JOBS:-2}" --target zrfmt >/dev/null
zrfmt=$(cd "$build" && pwd)/zrfmt
bench=$(pwd)/bench
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/src" "$work/out1" "$work/outN"

python3 - "$bench/generate.py" "$work/src" "$count" <<'PY'
import importlib.util, sys
found = importlib.util.spec_from_file_location("generate", sys.argv[1])
generate = importlib.util.module_from_spec(found)
found.loader.exec_module(generate)
folder, count = sys.argv[2], int(sys.argv[3])
for i in range(count):
    sys.argv = ["generate.py", str(200 + (i * 37) % 800), "%s/P%04d.CBL" % (folder, i), "--no-sql"]
    generate.main()
PY
files=()
for f in "$work"/src/*.CBL; do files+=("src/${f##*/}"); done
lines=$(cat "$work"/src/*.CBL | wc -l)
cores=$(nproc)

echo "machine: $cores cores, $(awk -F: '/model name/ {print $2; exit}' /proc/cpuinfo | sed 's/^ *//')"
echo "load average: $(cut -d' ' -f1-3 /proc/loadavg)"
declare -A took
for check in --allow-loss --no-verify; do
  for jobs in 1 "$cores"; do
    out=out1
    [ "$jobs" = 1 ] || out=outN
    took[$check$jobs]=$(python3 "$bench/timeit.py" 3 "$work" - "$zrfmt" --jobs "$jobs" "$check" -o "$out" "${files[@]}" 2>/dev/null)
  done
  if ! diff -rq "$work/out1" "$work/outN" >/dev/null; then
    echo "the outputs of --jobs 1 and --jobs $cores differ" >&2
    exit 1
  fi
  label="with the no-loss check"
  [ "$check" = --allow-loss ] || label="without the no-loss check (--no-verify)"
  for jobs in 1 "$cores"; do
    t=${took[$check$jobs]}
    printf 'zrfmt over %d generated programs (%d lines) %s, --jobs %d: median %.3f s, %.0f files/s, %.0f lines/s\n' \
      "$count" "$lines" "$label" "$jobs" "$t" \
      "$(awk -v n="$count" -v t="$t" 'BEGIN {print n / t}')" "$(awk -v n="$lines" -v t="$t" 'BEGIN {print n / t}')"
  done
  printf '  speed-up with %d cores: %.1f\n' "$cores" \
    "$(awk -v a="${took[${check}1]}" -v b="${took[$check$cores]}" 'BEGIN {print a / b}')"
done
