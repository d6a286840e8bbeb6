#!/usr/bin/env bash
# Installs what is needed, builds, and runs the till on its embedded default.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh build -DCMAKE_BUILD_TYPE=RelWithDebInfo
exec build/app/Moriq_POS "$@"
