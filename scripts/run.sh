#!/usr/bin/env bash
# run.sh [Moriq_POS arguments...]
# Installs what is needed, builds, makes the ERP sandbox ready (the databases
# when missing, the platform configuration pointing "SQL Server" at them when
# there is none; scripts/sandbox.sh), starts the card-host double on
# 127.0.0.1:9000 in the background (the demo till's card host) and starts the
# till in test mode in a real window: on Xvfb when this machine has no display.
# The double stops when the till ends.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=OFF
scripts/sandbox.sh build
args=("$@")
[ ${#args[@]} -eq 0 ] && args=(Tovla_Run_Probe)

card_port=9000
exec 3< <(exec build/tools/card_host_double/card_host_double --port "$card_port")
card_pid=$!
stop_card_host() { kill -TERM "$card_pid" 2>/dev/null || true; wait "$card_pid" 2>/dev/null || true; }
trap stop_card_host EXIT
# Wait for the double to answer that it listens (or to end, e.g. port taken).
if read -r -u 3 line && [ "${line#listening on}" != "$line" ]; then
  echo "run.sh: card-host double $line"
else
  echo "run.sh: the card-host double did not start on port $card_port; card payments will report the host unreachable" >&2
fi
exec 3<&-

pos=(build/app/Moriq_POS "${args[@]}")
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && command -v xvfb-run >/dev/null; then
  echo "run.sh: no display; Moriq_POS runs on Xvfb (screen 1280x1024)"
  pos=(xvfb-run -a -s "-screen 0 1280x1024x24" "${pos[@]}")
fi
status=0
"${pos[@]}" || status=$?
exit "$status"
