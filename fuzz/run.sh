#!/usr/bin/env bash
# Builds a fuzz target with clang and fuzzes whole reformatting runs:
#   fuzz/run.sh [seconds=60] [target=fuzz_run|fuzz_files|fuzz_dialog|fuzz_verify] [build-dir=build-fuzz]
# The seeds are made from the tree's COBOL fixtures (fuzz/make_seeds.sh). A
# crash, a sanitizer report or a hang ends with a non-zero status; the input
# that caused it is left in <build-dir>/artifacts/ and the report is printed.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
target=${2:-fuzz_run}
dir=${3:-build-fuzz}
case "$target" in
  fuzz_run) kind=run ;;
  fuzz_files) kind=files ;;
  fuzz_dialog) kind=dialog ;;
  fuzz_verify) kind=run ;;
  *) echo "unknown fuzz target $target" >&2; exit 2 ;;
esac
bash scripts/deps.sh fuzz </dev/null
cmake -S . -B "$dir" -DZR_FUZZ=ON -DCMAKE_CXX_COMPILER=clang++ >/dev/null
cmake --build "$dir" -j "$(nproc)" --target "$target"
corpus=$(mktemp -d)
trap 'rm -rf "$corpus"' EXIT
bash fuzz/make_seeds.sh "$corpus" "$kind"
artifacts="$PWD/$dir/artifacts"
mkdir -p "$artifacts"
log="$PWD/$dir/$target.log"
status=0
"$dir/fuzz/$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=20000 \
  -print_final_stats=1 -artifact_prefix="$artifacts/" "$corpus" >"$log" 2>&1 || status=$?
if [ "$status" -ne 0 ]; then
  grep -v -e '^#[0-9]' -e 'NEW_FUNC' "$log" | tail -n 60
  echo "$target failed (status $status); inputs in $artifacts" >&2
  exit "$status"
fi
grep -e '^Done' -e 'stat::number_of_executed_units' -e 'stat::average_exec_per_sec' -e 'stat::peak_rss_mb' "$log"
