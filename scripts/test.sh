#!/usr/bin/env bash
# Installs what is needed, builds with AddressSanitizer and UBSan, and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh build-test -DCMAKE_BUILD_TYPE=Debug -DMORIQ_SANITIZE=ON -DMORIQ_WERROR=ON
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1}
ctest --test-dir build-test --output-on-failure --parallel "$(nproc)" --timeout 300

# The payment library's fuzz targets, a few seconds each (skipped without clang).
scripts/fuzz.sh
