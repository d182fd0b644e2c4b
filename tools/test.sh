#!/usr/bin/env bash
# Installs what is missing, builds into build/ and runs every test.
# Its exit status is the tests'.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

"$root/tools/bootstrap.sh"

build="$root/build"
generator=()
command -v ninja >/dev/null && generator=(-G Ninja)
[ -f "$build/CMakeCache.txt" ] && generator=()
cmake -S "$root" -B "$build" "${generator[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$build" --parallel "$(nproc)"

export QT_QPA_PLATFORM=offscreen
cd "$build"
ctest --output-on-failure --parallel "$(nproc)" --timeout 600
