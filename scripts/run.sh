#!/usr/bin/env bash
# Installs what is needed, builds, and runs the till on its embedded default
# (test mode), in a real window: on Xvfb when this machine has no display.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=OFF
args=("$@")
[ ${#args[@]} -eq 0 ] && args=(Tovla_Run_Probe)
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && command -v xvfb-run >/dev/null; then
  exec xvfb-run -a build/app/Moriq_POS "${args[@]}"
fi
exec build/app/Moriq_POS "${args[@]}"
