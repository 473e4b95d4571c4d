#!/usr/bin/env bash
# Builds the whole program (without its tests) with clang in build-clang/, as a second compiler
# besides g++: what one of them refuses (a lambda capturing a structured binding is accepted by
# clang only from version 16) shows here. scripts/test.sh does not run it: on 2 cores it would
# add a second full build of every source to the 30-minute run; its fuzz step builds the table
# layer with clang already.
set -euo pipefail
cd "$(dirname "$0")/.."
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
cmake -S . -B build-clang -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DZELVORA_TESTS=OFF "${launcher[@]}" >/dev/null
cmake --build build-clang
