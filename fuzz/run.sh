#!/usr/bin/env bash
# Builds the fuzzers with clang in build-fuzz/ and runs each for ZT_FUZZ_SECONDS (60 by
# default), all at once, then prints how many inputs each one tried. Exit status: ctest's.
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
dir="$root/build-fuzz"
jobs=${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}
seconds=${ZT_FUZZ_SECONDS:-60}

generator=()
if [ ! -f "$dir/CMakeCache.txt" ] && command -v ninja >/dev/null; then generator=(-G Ninja); fi
CC=clang CXX=clang++ cmake -S "$root" -B "$dir" "${generator[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DZT_FUZZ=ON -DZT_SANITIZE=ON -DZT_BUILD_TESTS=OFF -DZT_BUILD_BENCH=OFF \
  -DZT_FUZZ_SECONDS="$seconds" || exit 1
cmake --build "$dir" --target zt_fuzzers --parallel "$jobs" || exit 1
(cd "$dir" && ctest -L fuzz --output-on-failure --parallel "$jobs")
status=$?
# libFuzzer's closing statistics, one line per fuzzer.
awk '/^[0-9]+\/[0-9]+ Testing: / { name = $3 }
     /^stat::number_of_executed_units:/ { runs = $2 }
     /^stat::average_exec_per_sec:/ { printf "%-20s %10d executions, %6d per second\n", name, runs, $2 }' \
  "$dir/Testing/Temporary/LastTest.log"
exit $status
