#!/usr/bin/env bash
# Sets up, builds and runs every test (headless), within 30 minutes on 2 cores:
#  1. a bounded fuzz run of the dBase reader (libFuzzer, AddressSanitizer + UBSan);
#  2. the one build of the program and its tests, under AddressSanitizer and
#     UndefinedBehaviorSanitizer (build-asan/; the tests' own code under AddressSanitizer alone,
#     see CMakeLists.txt), and every test run there: that run is the test pass.
# The program as it ships is built by scripts/run.sh (build/); a second, unsanitized build here
# would cost a fifth of the run for little that the sanitized build does not already catch.
# A developer runs the tests without sanitizers in build/ (README, "Build").
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
export QT_QPA_PLATFORM=offscreen
jobs="$(nproc)"
step() { echo "== $(date +%T) $*"; }

step "fuzz run"
scripts/fuzz.sh "${FUZZ_SECONDS:-60}"

# -O1 -g1: the tests run several times faster than at -O0 and the reports keep file and line.
step "tests under sanitizers: build"
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g1" -DZELVORA_SANITIZE=ON
cmake --build build-asan
step "tests under sanitizers: run"
ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir build-asan --output-on-failure -j "$jobs"
step "done"
