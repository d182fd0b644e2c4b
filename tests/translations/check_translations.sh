#!/usr/bin/env bash
# The English translation is complete and up to date: lupdate over the sources finds
# exactly the texts of translations/*.ts, each has its English text, and every text the
# core folders mark through their helpers (Tr, MeasureTr) lies in the context "zt" that
# those helpers translate in. Usage: check_translations.sh LUPDATE SOURCE_ROOT
set -euo pipefail
lupdate=$1
root=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$root"
status=0

# The options of the update_translations target (translations/translations.cmake).
options=(-locations none -no-obsolete -source-language zh_CN -tr-function-alias tr+=Tr,tr+=MeasureTr)
for ts in translations/*.ts; do
  cp "$ts" "$work/fresh.ts"
  "$lupdate" "${options[@]}" src -ts "$work/fresh.ts" >/dev/null 2>&1
  if ! diff -u "$ts" "$work/fresh.ts" >"$work/diff"; then
    echo "FAILED: $ts is not what lupdate finds in the sources; run"
    echo "  cmake --build build --target update_translations"
    echo "and translate the new texts:"
    grep '^[-+] ' "$work/diff" | head -n 40
    status=1
  fi
  if grep -q 'type="unfinished"' "$ts"; then
    echo "FAILED: $ts has texts without a translation:"
    grep -B2 'type="unfinished"' "$ts" | grep '<source>' | head -n 40
    status=1
  fi
done

# Found only through the helpers: outside a class lupdate gives tr() the namespace "zt",
# which is the helpers' context. A helper called inside a class would put its text into
# the class's context, where the program never looks it up.
"$lupdate" -source-language zh_CN src -ts "$work/plain.ts" >/dev/null 2>&1
"$lupdate" -source-language zh_CN -tr-function-alias tr+=Tr,tr+=MeasureTr src \
  -ts "$work/helpers.ts" >/dev/null 2>&1
/usr/bin/python3 - "$work/plain.ts" "$work/helpers.ts" <<'PY' || status=1
import sys
import xml.etree.ElementTree as ET

def messages(path):
    found = {}
    for context in ET.parse(path).getroot():
        name = context.find("name").text
        for m in context.findall("message"):
            where = m.find("location")
            found[(name, m.find("source").text)] = where.get("filename") if where is not None else ""
    return found

plain = messages(sys.argv[1])
wrong = [(c, s, f) for (c, s), f in messages(sys.argv[2]).items()
         if (c, s) not in plain and c != "zt"]
for c, s, f in wrong:
    print(f"FAILED: {f}: a helper's text {s!r} lies in the context {c!r}; translate it with tr() "
          "of that class, or call the helper outside the class")
sys.exit(1 if wrong else 0)
PY
# Every helper lupdate reads as tr() translates in "zt": one that looks its texts up in
# another context finds none of the English lupdate put into "zt".
/usr/bin/python3 - src <<'PY' || status=1
import pathlib
import re
import sys

helper = re.compile(r"QString\s+(?:Tr|MeasureTr)\s*\(\s*const char\s*\*\s*\w+\s*\)\s*\{([^}]*)\}")
context = re.compile(r'^\s*return\s+QCoreApplication::translate\(\s*"zt"\s*,\s*\w+\s*\)\s*;\s*$')
wrong = []
for path in sorted(pathlib.Path(sys.argv[1]).rglob("*.cpp")):
    for body in helper.findall(path.read_text(encoding="utf-8")):
        if not context.match(body):
            wrong.append((path, " ".join(body.split())))
for path, body in wrong:
    print(f"FAILED: {path}: the helper {{ {body} }} does not translate in the context \"zt\"")
sys.exit(1 if wrong else 0)
PY
[ $status -eq 0 ] && echo "translations complete"
exit $status
