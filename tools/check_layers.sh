#!/usr/bin/env bash
# Fails when a source folder includes a folder its README forbids. Each break is reported
# as "file:line: includes "what": folder may not include folder/ (rule)"; the exit status
# is 1 then, 0 when every include keeps to the rules. Run by the tests (check_layers).
# It also fails an include of the model's internal headers (model/internal/) from any
# folder of src/ but model/.
#
#   tools/check_layers.sh [root]    root: the source tree, by default this script's own
#
# Only the program's own quoted includes are checked; a Widgets header in the core cannot
# even be found there, because zt4610core never links Qt Widgets.
set -euo pipefail
root=$(cd "${1:-$(dirname "$0")/..}" && pwd)

# folder | the folders it may not include | why
# Every folder named on the right is a "Never" of the folder's README ("May include:"
# paragraph); the check below fails when a README stops saying so. A README may forbid
# more than this table checks.
rules='
src/model     | ui/ link/ measure/          | the data model stands below the line, the operations and the windows
src/compute   | ui/ link/ measure/ export/  | values are worked out from the data model alone
src/link      | ui/ measure/                | the wire stands below the operations and the windows
src/measure   | ui/ sim/                    | operations run without a screen; the simulator comes in as a Transport
src/export    | ui/ link/ measure/          | exports work from the data model and its values alone
src/ui        | sim/                        | the simulator comes in through the seams, in the tests
src/ui/common | model/ compute/ link/ measure/ export/ ui/main/ ui/params/ ui/curves/ | what several windows share knows no window and no data
src/ui/params | ui/main/ ui/curves/         | the main window opens the dialogs, not the other way round
src/ui/curves | ui/main/ ui/params/         | the main window opens the curve window, not the other way round
'

# The folder an include names, as "top/rest": the program's folders are named from src/
# (sim/ from the root); any other name is relative to the including file.
resolve() {
  local file=$1 name=$2
  case $name in
    model/* | compute/* | link/* | measure/* | export/* | ui/* | app/* | cli/* | sim/*)
      printf '%s\n' "$name" ;;
    *)
      local dir
      dir=$(dirname "$file")
      realpath -m --relative-to="$root/src" "$root/$dir/$name" ;;
  esac
}

# What the "May include:" paragraph of a folder's README forbids: its text from "Never"
# on; nothing without a README or a "Never".
never_included() {
  [ -f "$root/$1/README.md" ] || return 0
  local paragraph
  paragraph=$(awk '/May include:/ { on = 1 } on && /^[[:space:]]*$/ { exit } on' \
    "$root/$1/README.md" | tr '\n' ' ')
  [[ $paragraph == *Never* ]] && printf 'Never%s\n' "${paragraph#*Never}"
  return 0
}

status=0
while IFS='|' read -r folder forbidden why; do
  folder=$(echo "$folder" | xargs)
  [ -n "$folder" ] || continue
  never=$(never_included "$folder")
  for bad in $forbidden; do
    if [[ $never != *"\`$bad\`"* ]]; then
      echo "$folder/README.md: its \"May include:\" lines do not say \"Never \`$bad\`\"," \
        "which tools/check_layers.sh does"
      status=1
    fi
  done
  [ -d "$root/$folder" ] || continue
  while IFS=: read -r file line text; do
    name=$(sed -E 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"([^"]+)".*/\1/' <<<"$text")
    target=$(resolve "$file" "$name")
    for bad in $forbidden; do
      if [[ $target == "$bad"* ]]; then
        echo "$file:$line: includes \"$name\": ${folder#src/}/ may not include $bad" \
          "($(echo "$why" | xargs))"
        status=1
      fi
    done
  done < <(cd "$root" && grep -rnE --include='*.h' --include='*.cpp' \
             '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' "$folder" || true)
done <<<"$rules"

# The model's internal headers are its own: outside model/ nothing includes them (the
# test file's writing functions there are called by TestDocument alone). The tests of
# the format, its fuzzers and benchmarks live outside src/ and may.
while IFS=: read -r file line text; do
  case $file in src/model/*) continue ;; esac
  name=$(sed -E 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"([^"]+)".*/\1/' <<<"$text")
  if [[ $(resolve "$file" "$name") == model/internal/* ]]; then
    echo "$file:$line: includes \"$name\": only model/ may include model/internal/" \
      "(the test file is written by TestDocument alone)"
    status=1
  fi
done < <(cd "$root" && grep -rnE --include='*.h' --include='*.cpp' \
           '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' src || true)

exit "$status"
