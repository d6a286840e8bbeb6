#!/usr/bin/env bash
# build.sh <build-dir> [extra cmake arguments...]: configures and builds with every core.
set -euo pipefail
cd "$(dirname "$0")/.."
dir="$1"; shift
cmake -S . -B "$dir" -G Ninja "$@"
cmake --build "$dir" --parallel "$(nproc)"
