#!/bin/bash
# Runs one end-to-end test program a number of times while one of its own
# children (its Xvfb display, or the till) is stopped for a moment now and
# then, as a heavily loaded machine leaves a process without a processor.
# A test that holds only on a quiet machine fails here within a few runs.
#
#   tests/e2e/stall_children.sh build-test/tests/e2e/test_e2e_big_grids [runs] [Xvfb|Moriq_POS] [ms]
#
# Each run's output goes to <program>.stalled.<n>.log beside the program; the
# program's own folder of pictures and logs is copied to <folder>.failed.<n>
# when a run fails. Prints one line a run and ends with the number that failed.
set -u
program=$(realpath "${1:?usage: $0 <e2e test program> [runs] [child name] [stop ms]}")
runs=${2:-3}
child=${3:-Xvfb}
stopMs=${4:-800}
dir=$(dirname "$program")
failed=0
for ((n = 1; n <= runs; n++)); do
    log="$program.stalled.$n.log"
    (cd "$dir" && exec "$program") >"$log" 2>&1 &
    test=$!
    stalls=0
    while kill -0 "$test" 2>/dev/null; do
        sleep "0.$((RANDOM % 9 + 1))"
        victim=$(pgrep -P "$test" -x "$child" | head -1)
        [ -z "$victim" ] && continue
        kill -STOP "$victim" 2>/dev/null || continue
        sleep "$(printf '%d.%03d' $((stopMs / 1000)) $((stopMs % 1000)))"
        kill -CONT "$victim" 2>/dev/null
        stalls=$((stalls + 1))
    done
    wait "$test"
    rc=$?
    echo "run $n: exit $rc, $child stopped $stalls times for $stopMs ms"
    if [ "$rc" -ne 0 ]; then
        failed=$((failed + 1))
        # The program's folder of pictures: the screens* folder it wrote last.
        screens=$(ls -td "$dir"/screens*/ 2>/dev/null | head -1)
        [ -n "$screens" ] && cp -r "$screens" "${screens%/}.failed.$n"
    fi
done
echo "$failed of $runs runs failed"
[ "$failed" -eq 0 ]
