#!/usr/bin/env bash
# fuzz.sh [seconds]: builds the payment library's fuzz targets (fuzz/) with clang's
# libFuzzer in build-fuzz and runs each for a few seconds (FUZZ_SECONDS, default 5),
# keeping each target's corpus in build-fuzz/corpus/<target>. Skips, saying so, when
# clang is not installed. Run a target longer by hand: see fuzz/CMakeLists.txt.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-${FUZZ_SECONDS:-5}}"
if ! command -v clang++ >/dev/null 2>&1 || ! command -v clang >/dev/null 2>&1; then
  echo "fuzz: clang is not installed; the fuzz targets are skipped"
  exit 0
fi
# libFuzzer comes with clang's runtime package; without it there is nothing to run.
probe='extern "C" int LLVMFuzzerTestOneInput(const unsigned char*, unsigned long) { return 0; }'
if ! echo "$probe" | clang++ -x c++ -fsanitize=fuzzer -o /dev/null - >/dev/null 2>&1; then
  echo "fuzz: clang has no libFuzzer here (package libclang-rt-*-dev); the fuzz targets are skipped"
  exit 0
fi
cmake -S fuzz -B build-fuzz -G Ninja -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_BUILD_TYPE=Debug >/dev/null
cmake --build build-fuzz --parallel "$(nproc)"
for target in fuzz_frame_readers fuzz_handshake fuzz_edi_frames fuzz_des_hex fuzz_hangul; do
  corpus="build-fuzz/corpus/$target"
  mkdir -p "$corpus"
  echo "fuzz: $target for ${seconds}s"
  "build-fuzz/$target" -max_total_time="$seconds" -artifact_prefix=build-fuzz/ "$corpus" 2>"build-fuzz/$target.log" || {
    tail -n 40 "build-fuzz/$target.log"
    echo "fuzz: $target failed (the input is in build-fuzz/ as crash-*)" >&2
    exit 1
  }
done
echo "fuzz: every target ran clean"
