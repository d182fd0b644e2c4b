#!/usr/bin/env bash
# The program on a simulated line for practice, from a clone: installs what building and
# running need, builds the program and the simulator into build-demo/ (no tests, no
# benchmarks) and starts them as the installed zt4610-demo does; tools/demo.sh --tcp
# serves the boxes on a TCP port, as a serial device server would.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
# shellcheck source=tools/demo_lib.sh
. "$root/tools/demo_lib.sh"

"$root/tools/bootstrap.sh" --demo
zt_build "$root" "$root/build-demo" -DZT_BUILD_TESTS=OFF -DZT_BUILD_BENCH=OFF
ZT_BIN="$root/build-demo/bin" exec "$root/packaging/zt4610-demo" "$@"
