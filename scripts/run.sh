#!/usr/bin/env bash
# run.sh [Moriq_POS arguments...]
# Installs what is needed, builds, makes the ERP sandbox ready (the databases
# when missing, the platform configuration pointing "SQL Server" at them when
# there is none; scripts/sandbox.sh) and starts the till in test mode in a real
# window: on Xvfb when this machine has no display.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=OFF
scripts/sandbox.sh build
args=("$@")
[ ${#args[@]} -eq 0 ] && args=(Tovla_Run_Probe)
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && command -v xvfb-run >/dev/null; then
  echo "run.sh: no display; Moriq_POS runs on Xvfb (screen 1280x1024)"
  exec xvfb-run -a -s "-screen 0 1280x1024x24" build/app/Moriq_POS "${args[@]}"
fi
exec build/app/Moriq_POS "${args[@]}"
