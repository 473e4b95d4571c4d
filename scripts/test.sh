#!/usr/bin/env bash
# Sets up, builds and runs every test (headless): the normal build, then the same tests
# under AddressSanitizer and UndefinedBehaviorSanitizer, with a bounded fuzz run of the dBase reader between.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
export QT_QPA_PLATFORM=offscreen
jobs="$(nproc)"

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build
ctest --test-dir build --output-on-failure -j "$jobs"

# The dBase reader under libFuzzer (clang, AddressSanitizer + UBSan), for a bounded time.
scripts/fuzz.sh "${FUZZ_SECONDS:-60}"

cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DZELVORA_SANITIZE=ON
cmake --build build-asan
ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir build-asan --output-on-failure -j "$jobs"
