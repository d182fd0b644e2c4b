# Shared by demo.sh and screenshot.sh: the practice line of the installed zt4610-demo,
# and a build of the program and the simulator. Sourced, not run.

# shellcheck source=packaging/demo_line.sh
. "$(dirname "${BASH_SOURCE[0]}")/../packaging/demo_line.sh"

# Builds the program and the simulator of the tree $1 into $2; further arguments go to
# cmake. As many jobs as CMAKE_BUILD_PARALLEL_LEVEL says, or one per processor.
zt_build() {
  local root=$1 build=$2
  shift 2
  local generator=()
  if [ ! -f "$build/CMakeCache.txt" ] && command -v ninja >/dev/null; then generator=(-G Ninja); fi
  cmake -S "$root" -B "$build" "${generator[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
  cmake --build "$build" --parallel "${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}" \
    --target zt4610 zt4610-boxsim
}
