#!/usr/bin/env bash
# Builds the dBase fuzz target (clang, AddressSanitizer + UBSan, in build-fuzz/) and runs it for
# SECONDS (default 60; run longer by hand, e.g. scripts/fuzz.sh 3600) from its seeds: tables of
# every layout written by the program's own table layer, one written by Perl XBase, and the kept
# inputs of fuzz/regressions/. Fails on any finding; the input is left in build-fuzz/findings/.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-60}"
cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
  -DZELVORA_FUZZ=ON -DZELVORA_TESTS=OFF >/dev/null
cmake --build build-fuzz --target dbf_fuzz dbf_seeds
rm -rf build-fuzz/seeds
mkdir -p build-fuzz/seeds build-fuzz/corpus build-fuzz/findings
build-fuzz/fuzz/dbf_seeds build-fuzz/seeds
perl fuzz/xbase_seed.pl build-fuzz/seeds/xbase.seed
# Inputs that once were findings run first, one by one.
if compgen -G "fuzz/regressions/*.seed" >/dev/null; then
  build-fuzz/fuzz/dbf_fuzz fuzz/regressions/*.seed
fi
build-fuzz/fuzz/dbf_fuzz -max_total_time="$seconds" -max_len=65536 -timeout=10 -rss_limit_mb=2048 \
  -dict=fuzz/dbf.dict -artifact_prefix=build-fuzz/findings/ -print_final_stats=1 \
  build-fuzz/corpus build-fuzz/seeds
