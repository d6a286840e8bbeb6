#!/usr/bin/env bash
# bench.sh [program...]: builds Release into build-bench and runs every benchmark
# program (or the ones named), each printing its pairs side by side with their ratio.
# Not part of the tests; BENCH_ROUNDS sets the rounds per pair.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build.sh build-bench -DCMAKE_BUILD_TYPE=Release -DMORIQ_BENCH=ON -DBUILD_TESTING=OFF >/dev/null
if [ "$#" -gt 0 ]; then
  programs=("$@")
else
  mapfile -t programs < <(grep -v '^$' build-bench/bench_programs.txt)
fi
for program in "${programs[@]}"; do
  path=$(find build-bench/bench -maxdepth 2 -type f -name "$program" -perm -u+x | head -n 1)
  if [ -z "$path" ]; then
    echo "bench: no program $program" >&2
    exit 1
  fi
  echo "--- $program"
  "$path"
done
