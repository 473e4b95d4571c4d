#!/usr/bin/env bash
# Builds the benchmarks (build-bench/, optimised as the program is) and runs every one of them,
# then the same full scan by python3-dbfread on the same generated tables, then bench/compare.py
# (scan against dbfread, search keystrokes, start-up against a Qt hello-world, pinned with taskset).
# Extra arguments go to each benchmark program (e.g. --benchmark_filter=Filter).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
export QT_QPA_PLATFORM=offscreen
cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZELVORA_BENCH=ON -DZELVORA_TESTS=OFF >/dev/null
cmake --build build-bench -j "${JOBS:-$(nproc)}"
echo "Machine: $(nproc) cores, $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2- | sed 's/^ *//')"
for b in build-bench/bench/*_bench; do
  [ -x "$b" ] && "$b" "$@"
done
for rows in 10000 100000; do
  /usr/bin/python3 bench/dbfread_scan.py "build-bench/bench-data/stock15-$rows.dbf" 3
done
# Side by side with references measured in the same run: dbfread, a Qt hello-world.
/usr/bin/python3 bench/compare.py --build build-bench
