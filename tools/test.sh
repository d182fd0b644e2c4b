#!/usr/bin/env bash
# Installs what is missing, builds into build/ and runs every test; then builds and runs
# the whole suite again under AddressSanitizer and UndefinedBehaviorSanitizer in
# build-sanitize/, and runs every fuzzer for a minute (fuzz/run.sh, build-fuzz/); both
# are skipped with ZT_FAST=1 for quick local runs.
# Builds with CMAKE_BUILD_PARALLEL_LEVEL jobs, or one per processor. Its exit status is
# the tests'.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

"$root/tools/bootstrap.sh"

jobs=${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}
export QT_QPA_PLATFORM=offscreen

build_and_test() {
  local dir=$1
  shift
  local generator=()
  if [ ! -f "$dir/CMakeCache.txt" ] && command -v ninja >/dev/null; then generator=(-G Ninja); fi
  cmake -S "$root" -B "$dir" "${generator[@]}" "$@"
  cmake --build "$dir" --parallel "$jobs"
  (cd "$dir" && ctest --output-on-failure --parallel "$jobs" --timeout 600)
}

build_and_test "$root/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo

if [ "${ZT_FAST:-0}" != 1 ]; then
  # Qt's own allocations outlive main(); leak reports would drown real faults.
  export ASAN_OPTIONS=detect_leaks=0:abort_on_error=1
  export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
  # The soak run's ten thousand passes take long under the sanitizers, and a fault they
  # catch shows in the first thousands as well.
  export ZT_SOAK_PASSES=2000
  build_and_test "$root/build-sanitize" -DCMAKE_BUILD_TYPE=Debug -DZT_SANITIZE=ON \
    -DZT_BUILD_BENCH=OFF
  "$root/fuzz/run.sh"
fi
