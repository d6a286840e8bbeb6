#!/usr/bin/env bash
# run.sh [Moriq_POS arguments...]
# Installs what is needed, builds, makes the ERP sandbox ready (the databases
# when missing, the platform configuration pointing "SQL Server" at them when
# there is none; scripts/sandbox.sh), starts the card-host double on
# 127.0.0.1:9000 (the demo till's card host) and the member-service double on
# 127.0.0.1:9100 (the online shop's member service the demo's settings name)
# and the customer-display double on the link COM4 names (customer-display.tty
# beside the sandbox databases; what the display shows goes into
# customer-display.txt there) in the background, and starts the till in test
# mode in a real window: on Xvfb when this machine has no display. The doubles
# stop when the till ends.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=OFF
scripts/sandbox.sh build
args=("$@")
[ ${#args[@]} -eq 0 ] && args=(Tovla_Run_Probe)

# start_double <name> <what fails without it> <arguments...>: starts a double
# in the background and waits for it to say that it is ready ("listening on"
# or "ready on"), or to end (e.g. port taken). Its pid is added to doubles.
doubles=()
stop_doubles() {
  for pid in "${doubles[@]}"; do kill -TERM "$pid" 2>/dev/null || true; done
  for pid in "${doubles[@]}"; do wait "$pid" 2>/dev/null || true; done
}
trap stop_doubles EXIT
start_double() {
  local name="$1" without="$2" line
  shift 2
  exec 3< <(exec "build/tools/$name/$name" "$@")
  doubles+=("$!")
  if read -r -u 3 line && { [ "${line#listening on}" != "$line" ] || [ "${line#ready on}" != "$line" ]; }; then
    echo "run.sh: ${name//_/-} $line"
  else
    echo "run.sh: the ${name//_/-} did not start ($*); $without" >&2
  fi
  exec 3<&-
}
start_double card_host_double "card payments will report the host unreachable" --port 9000
# The demo's settings (erp-sandbox/demo.sql) ask it at
# http://127.0.0.1:9100/point?user_barcode=<member number>.
start_double member_service_double "members show no online points" --port 9100
# The demo's printer kind drives a customer display on COM4, which
# moriq_erp_sandbox write-config points at this link.
sandbox_dir="$(dirname "$(build/erp-sandbox/moriq_erp_sandbox where)")"
start_double customer_display_double "the first sale will report the customer display missing" \
  --link "$sandbox_dir/customer-display.tty" --shows "$sandbox_dir/customer-display.txt"

pos=(build/app/Moriq_POS "${args[@]}")
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && command -v xvfb-run >/dev/null; then
  echo "run.sh: no display; Moriq_POS runs on Xvfb (screen 1280x1024)"
  pos=(xvfb-run -a -s "-screen 0 1280x1024x24" "${pos[@]}")
fi
status=0
"${pos[@]}" || status=$?
exit "$status"
