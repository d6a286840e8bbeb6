#!/usr/bin/env bash
# bench.sh [program...]: builds Release into build-bench and runs every benchmark
# program (or the ones named), each printing its pairs side by side with their ratio.
# Not part of the tests; BENCH_ROUNDS sets the rounds per pair.
# The window benches run on an X display under a window manager, as a till's screen
# does: DISPLAY when it is set (they refuse one without a window manager), else a
# display of its own (Xvfb with openbox), stopped at the end. The load (uptime) is
# printed before and after each program.
# A program that misses a target prints "MISSED: ..." and exits 3; the run ends with
# every miss of every program, and exits 3 when there was one (1 when a program
# failed: its figures mean nothing).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build.sh build-bench -DCMAKE_BUILD_TYPE=Release -DMORIQ_BENCH=ON -DBUILD_TESTING=OFF >/dev/null
if [ "$#" -gt 0 ]; then
  programs=("$@")
else
  mapfile -t programs < <(grep -v '^$' build-bench/bench_programs.txt)
fi

xvfb_pid=
wm_pid=
work=
logs=$(mktemp -d)
stop_display() {
  [ -n "$wm_pid" ] && kill "$wm_pid" 2>/dev/null && wait "$wm_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
  [ -n "$work" ] && rm -rf "$work"
  rm -rf "$logs"
  return 0
}
trap stop_display EXIT

# An X display of our own: Xvfb names the display it took once it accepts
# clients; openbox (with no configuration of the machine's) is ready once its
# check window is on the root window.
start_display() {
  for tool in Xvfb openbox xprop; do
    command -v "$tool" >/dev/null || { echo "bench: $tool is needed for the window bench" >&2; exit 1; }
  done
  work=$(mktemp -d)
  mkfifo "$work/display"
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
  xvfb_pid=$!
  local number
  read -r number <"$work/display"
  export DISPLAY=":$number"
  XDG_CONFIG_HOME="$work/openbox-config" openbox --sm-disable >"$work/openbox.log" 2>&1 &
  wm_pid=$!
  for _ in $(seq 100); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" && break
    kill -0 "$wm_pid" 2>/dev/null || { cat "$work/openbox.log" >&2; exit 1; }
    sleep 0.1
  done
  echo "bench: Xvfb with openbox on $DISPLAY"
}

misses=()
failures=()
for program in "${programs[@]}"; do
  path=$(find build-bench/bench -maxdepth 2 -type f -name "$program" -perm -u+x | head -n 1)
  if [ -z "$path" ]; then
    echo "bench: no program $program" >&2
    exit 1
  fi
  case "$program" in
    bench_screen_fill | bench_window_scan) [ -z "${DISPLAY:-}" ] && start_display ;;
  esac
  echo "--- $program"
  echo "load before: $(uptime)"
  set +e
  "$path" | tee "$logs/$program.log"
  code=${PIPESTATUS[0]}
  set -e
  echo "load after: $(uptime)"
  while IFS= read -r line; do
    misses+=("$program: ${line#*MISSED: }")
  done < <(grep -a 'MISSED: ' "$logs/$program.log" || true)
  if [ "$code" -ne 0 ] && [ "$code" -ne 3 ]; then
    failures+=("$program exited with $code")
  fi
done

echo "=== targets missed: ${#misses[@]}"
for miss in "${misses[@]}"; do echo "  $miss"; done
for failure in "${failures[@]}"; do echo "  FAILED: $failure"; done
[ "${#failures[@]}" -gt 0 ] && exit 1
[ "${#misses[@]}" -gt 0 ] && exit 3
exit 0
