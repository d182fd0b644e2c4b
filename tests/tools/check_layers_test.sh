#!/usr/bin/env bash
# tools/check_layers.sh on a small tree beside the real READMEs: every forbidden include
# is reported with its file, line and rule, and nothing else is; a README that stops
# forbidding what the script checks is reported too.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
failures=0

fail() {
  echo "FAILED: $*"
  failures=$((failures + 1))
}

make_tree() {
  rm -rf "${tree:?}/src"
  (cd "$root" && find src -name README.md -exec cp --parents {} "$tree" \;)
}

# file | line 2 of it | the report expected for it ("" for none)
cases='
src/model/core_to_ui.cpp | #include "ui/main/main_window.h" | src/model/core_to_ui.cpp:2: includes "ui/main/main_window.h": model/ may not include ui/
src/model/file_to_line.h | #include "link/protocol.h" | src/model/file_to_line.h:2: includes "link/protocol.h": model/ may not include link/
src/link/relative.cpp | #include "../measure/balance.h" | src/link/relative.cpp:2: includes "../measure/balance.h": link/ may not include measure/
src/ui/params/spaced.cpp |   #  include "sim/box_line.h" | src/ui/params/spaced.cpp:2: includes "sim/box_line.h": ui/ may not include sim/
src/measure/to_sim.cpp | #include "sim/simulated_transport.h" | src/measure/to_sim.cpp:2: includes "sim/simulated_transport.h": measure/ may not include sim/
src/ui/common/up.cpp | #include "ui/main/data_grid.h" | src/ui/common/up.cpp:2: includes "ui/main/data_grid.h": ui/common/ may not include ui/main/
src/link/same_folder.cpp | #include "measure.h" |
src/model/commented.cpp | // #include "ui/main/main_window.h" |
src/ui/main/allowed.cpp | #include "ui/params/params_entry.h" |
src/measure/allowed.cpp | #include "link/serial_link.h" |
src/measure/writer.cpp | #include "model/internal/test_file_write.h" | src/measure/writer.cpp:2: includes "model/internal/test_file_write.h": only model/ may include model/internal/
src/ui/main/around.cpp | #include "../../model/internal/test_file_write.h" | src/ui/main/around.cpp:2: includes "../../model/internal/test_file_write.h": only model/ may include model/internal/
src/model/document.cpp | #include "internal/test_file_write.h" |
'

make_tree
expected=()
while IFS='|' read -r file include report; do
  file=$(echo "$file" | xargs)
  [ -n "$file" ] || continue
  mkdir -p "$tree/$(dirname "$file")"
  printf '// a case of the layer check\n%s\n' "$(echo "$include" | sed 's/^ //; s/ $//')" \
    >"$tree/$file"
  report=$(sed 's/^ *//; s/ *$//' <<<"$report")
  [ -z "$report" ] || expected+=("$report")
done <<<"$cases"

set +e
output=$("$root/tools/check_layers.sh" "$tree")
status=$?
set -e
[ "$status" -eq 1 ] || fail "exit status $status on forbidden includes, not 1"
for report in "${expected[@]}"; do
  # The rule's reason follows in parentheses.
  grep -qF -- "$report (" <<<"$output" || fail "not reported: $report"
done
reported=$(grep -c . <<<"$output" || true)
[ "$reported" -eq "${#expected[@]}" ] ||
  fail "$reported reports for ${#expected[@]} forbidden includes:"$'\n'"$output"

# The allowed includes alone pass.
make_tree
mkdir -p "$tree/src/link" "$tree/src/ui/main"
printf '#include "measure.h"\n' >"$tree/src/link/same_folder.cpp"
printf '#include "ui/params/params_entry.h"\n' >"$tree/src/ui/main/allowed.cpp"
"$root/tools/check_layers.sh" "$tree" >/dev/null || fail "allowed includes refused"

# A README that no longer forbids a checked folder.
sed -i 's/Never `measure\/`, `ui\/`/Never `ui\/`/' "$tree/src/link/README.md"
set +e
output=$("$root/tools/check_layers.sh" "$tree")
status=$?
set -e
[ "$status" -eq 1 ] || fail "exit status $status on a README that forbids too little"
grep -qF 'src/link/README.md: its "May include:" lines do not say "Never `measure/`"' \
  <<<"$output" || fail "README drift not reported: $output"

[ "$failures" -eq 0 ] || exit 1
echo "check_layers: all cases pass"
