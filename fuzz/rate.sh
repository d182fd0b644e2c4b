#!/usr/bin/env bash
# fuzz/rate.sh FUZZER [CORE] [SECONDS]: how many executions a second one fuzzer makes on
# one core. Runs build-fuzz's FUZZER (e.g. test_file) pinned to CORE (default 1) for
# SECONDS (default 60) on a throw-away copy of its corpus and seeds, with the options its
# ctest run has (max_len, dictionary, ASan settings), and prints the executions a second,
# their number, the edges reached and the failures (which must be 0; a failing input and
# the log go to build-fuzz/fuzz/artifacts/<fuzzer>/). Build build-fuzz first (run.sh).
#
# ZT_FUZZ_BUILD=DIR measures another fuzz build (an older one, to compare on the same
# inputs); ZT_KEEP_CORPUS=DIR keeps the corpus the run ends with there, so that the
# inputs a long run grows to can be profiled or measured again; ZT_FROM_CORPUS=DIR starts
# from DIR's inputs instead of the ctest run's corpus and seeds.
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
dir=${ZT_FUZZ_BUILD:-"$root/build-fuzz"}
name=${1:?which fuzzer, e.g. test_file}
core=${2:-1}
seconds=${3:-60}
line=$(grep "add_test(\[=\[${name}_fuzzer\]=\]" "$dir/fuzz/CTestTestfile.cmake") ||
  { echo "no fuzzer ${name}_fuzzer in $dir" >&2; exit 1; }
options=$(grep -o '"-\(max_len\|dict\)=[^"]*"' <<<"$line" | tr -d '"')
asan=$(grep -A2 "set_tests_properties(\[=\[${name}_fuzzer\]=\]" "$dir/fuzz/CTestTestfile.cmake" |
  grep -o 'ASAN_OPTIONS=[^;"]*' | head -1)
work=$(mktemp -d)
artifacts="$dir/fuzz/artifacts/${name}_fuzzer"
# A failing input and the run's log are kept where ctest's runs keep theirs.
keep_failures() {
  if grep -q 'ERROR: \|fuzz check failed' "$work/log" 2>/dev/null; then
    mkdir -p "$artifacts"
    find "$work" -maxdepth 1 -type f -name '*-*' -exec cp {} "$artifacts/" \;
    cp "$work/log" "$artifacts/rate-$(date +%Y%m%d-%H%M%S).log"
  fi
  if [ -n "${ZT_KEEP_CORPUS:-}" ]; then
    mkdir -p "$ZT_KEEP_CORPUS" && cp -r "$work/corpus/." "$ZT_KEEP_CORPUS/"
  fi
  rm -rf "$work"
}
trap keep_failures EXIT
mkdir "$work/corpus"
# What the ctest run starts from: its corpus (what earlier runs learnt) and its seeds.
for from in ${ZT_FROM_CORPUS:-$(grep -o '"/[^"]*"' <<<"$line" | tr -d '"')}; do
  [ -d "$from" ] && cp -r "$from/." "$work/corpus/"
done
# shellcheck disable=SC2086
env "$asan" taskset -c "$core" "$dir/bin/${name}_fuzzer" -max_total_time="$seconds" $options \
  -timeout=10 -print_final_stats=1 -artifact_prefix="$work/" "$work/corpus" >"$work/log" 2>&1
printf '%-16s %7s executions/s %10s executions %5s edges %s failures\n' "$name" \
  "$(awk '/^stat::average_exec_per_sec:/ { print $2 }' "$work/log")" \
  "$(awk '/^stat::number_of_executed_units:/ { print $2 }' "$work/log")" \
  "$(grep -o 'cov: [0-9]*' "$work/log" | tail -1 | cut -d' ' -f2)" \
  "$(grep -c 'ERROR: \|fuzz check failed' "$work/log")"
