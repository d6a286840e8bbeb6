#!/usr/bin/env bash
# Installs what is needed, builds with AddressSanitizer and UBSan, and runs every test;
# then builds the tests once more without sanitizers in Release and runs them again, so
# that a test that holds in one build type only is caught.
set -euo pipefail
cd "$(dirname "$0")/.."
# How long each step took, said at the end (and when a step fails).
phases=""
mark=$(date +%s)
phase() {
  local now
  now=$(date +%s)
  phases="$phases $1 $((now - mark)) s;"
  mark=$now
}
trap 'echo "steps:$phases"' EXIT
scripts/install-deps.sh
phase packages
scripts/build.sh build-test -DCMAKE_BUILD_TYPE=Debug -DMORIQ_SANITIZE=ON -DMORIQ_WERROR=ON
phase "sanitizer build"
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1}
ctest --test-dir build-test --output-on-failure --parallel "$(nproc)" --timeout 300
phase "sanitizer tests"

# Warnings are errors in the build above; GCC 12's optimizer adds false alarms inside the
# standard library (string copies "may be used uninitialized"), so this one only warns.
scripts/build.sh build-release -DCMAKE_BUILD_TYPE=Release -DMORIQ_SANITIZE=OFF -DMORIQ_WERROR=OFF -DMORIQ_BENCH=OFF
phase "release build"
ctest --test-dir build-release --output-on-failure --parallel "$(nproc)" --timeout 300
phase "release tests"

# The payment library's fuzz targets, a few seconds each (skipped without clang).
scripts/fuzz.sh
phase fuzz
