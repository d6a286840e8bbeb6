#!/usr/bin/env bash
# sandbox.sh <build-dir> [--replace] [--goods N]
# Makes the ERP sandbox ready for Moriq_POS: writes the platform configuration
# that points "SQL Server" at the sandbox (an existing configuration is kept),
# then creates the sandbox databases where that configuration says, when they
# are missing (--replace: afresh, e.g. after a schema change; --goods N: demo
# goods, 1000 by default). Run it after the build.
set -euo pipefail
cd "$(dirname "$0")/.."
dir="${1:?usage: scripts/sandbox.sh <build-dir> [--replace] [--goods N]}"; shift
tool="$dir/erp-sandbox/moriq_erp_sandbox"
if [ ! -x "$tool" ]; then
  echo "sandbox.sh: $tool is missing; build first (scripts/build.sh $dir)" >&2
  exit 1
fi
"$tool" write-config
"$tool" create "$@"
