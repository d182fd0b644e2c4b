#!/usr/bin/env bash
# Builds the Debian package of the three programs: a Release build in build-deb/ (or the
# folder given as the first argument), then `cpack -G DEB` there. The last line printed
# is the path of the .deb; install it with `sudo apt install ./zt4610_*.deb`.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
dir=${1:-$root/build-deb}

"$root/tools/bootstrap.sh"

generator=()
if [ ! -f "$dir/CMakeCache.txt" ] && command -v ninja >/dev/null; then generator=(-G Ninja); fi
cmake -S "$root" -B "$dir" "${generator[@]}" -DCMAKE_BUILD_TYPE=Release \
    -DZT_BUILD_TESTS=OFF -DZT_BUILD_BENCH=OFF -DZT_SANITIZE=OFF
cmake --build "$dir" --parallel "${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}"
rm -f "$dir"/zt4610_*.deb
(cd "$dir" && cpack -G DEB)
debs=("$dir"/zt4610_*.deb)
[ -f "${debs[0]}" ] || { echo "package.sh: cpack made no package" >&2; exit 1; }
dpkg-deb -f "${debs[0]}" Package Version Architecture Depends Recommends
echo "${debs[0]}"
