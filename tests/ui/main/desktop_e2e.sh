#!/usr/bin/env bash
# The built program under Xvfb against zt4610-boxsim on a pseudo-terminal: it finds the
# boxes at its first activation, leaves through the File menu, and the configuration
# file it wrote is whole. Usage: desktop_e2e.sh BIN_DIR
set -euo pipefail
bin=$1
for tool in xvfb-run xdotool; do
  command -v "$tool" >/dev/null || { echo "skipped: $tool missing"; exit 77; }
done
if [ -z "${ZT_IN_XVFB:-}" ]; then
  export ZT_IN_XVFB=1
  exec xvfb-run -a -s "-screen 0 1100x800x24" "$0" "$@"
fi

# The test runner exports the offscreen platform for the widget tests; this run needs a
# real window on the Xvfb display.
export QT_QPA_PLATFORM=xcb
work=$(mktemp -d)
sim_pid=
app_pid=
cleanup() {
  [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null || true
  [ -n "$sim_pid" ] && kill "$sim_pid" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
export HOME="$work" XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data"
export XDG_RUNTIME_DIR="$work/run"
mkdir -p "$XDG_RUNTIME_DIR" "$XDG_CONFIG_HOME/zt4610" && chmod 700 "$XDG_RUNTIME_DIR"

# Boxes 1..3 answer (box 2 not balanced); the others answer "error" at once, so that the
# search does not wait out thirteen silent addresses.
boxes=(--box 0 --box 1:unbalanced --box 2)
for jh in $(seq 3 15); do boxes+=(--box "$jh:error"); done
"$bin/zt4610-boxsim" --link "$work/line" --log "$work/line.log" "${boxes[@]}" >/dev/null &
sim_pid=$!
for _ in $(seq 1 100); do [ -e "$work/line" ] && break; sleep 0.1; done
# The window names below are Chinese whatever the machine's locale.
printf '[Ports]\nCOM4=%s\n\n[Print Set]\nComPort=4\nLanguage=zh_CN\n' "$work/line" \
  >"$XDG_CONFIG_HOME/zt4610/ZT4610应变测量系统.ini"

fail() { echo "FAILED: $*"; tail -n 20 "$work/line.log" "$work/app.err" 2>/dev/null; exit 1; }
trap 'fail "command at line $LINENO ended with status $?"' ERR
wait_for() {  # pattern in the line's log, seconds
  for _ in $(seq 1 $(($2 * 10))); do
    grep -q -- "$1" "$work/line.log" 2>/dev/null && return 0
    sleep 0.1
  done
  return 1
}

"$bin/zt4610" 2>"$work/app.err" &
app_pid=$!
sleep 1
xdotool mousemove 550 400 click 1  # the splash window goes on a click
wait_for "box 15 status" 30 || fail "the start-up search did not reach box 16"
sleep 1

# A second start ends at once with status 0.
timeout 10 "$bin/zt4610" || fail "a second instance did not end with status 0"

wid=$(xdotool search --onlyvisible --name 'ZT4610静态应变测量系统' | head -n1 || true)
[ -n "$wid" ] || fail "no main window"
# The title as the window system shows it: the caption alone, nothing appended.
[ "$(xdotool getwindowname "$wid")" = "ZT4610静态应变测量系统 " ] ||
  fail "main window title: '$(xdotool getwindowname "$wid")'"

# A second start with a file hands it to the running window, which opens it through the
# open command's checks: a file that is not there gets the warning, in a box whose title
# is the program's, once.
timeout 10 "$bin/zt4610" "$work/gone.TST" || fail "a second start with a file did not end with 0"
box=
for _ in $(seq 1 50); do
  box=$(xdotool search --onlyvisible --name '^ZT4610静态应变测量系统 $' | grep -v "^$wid\$" | head -n1 || true)
  [ -n "$box" ] && break
  sleep 0.1
done
[ -n "$box" ] || fail "the handed file got no message box"
[ "$(xdotool getwindowname "$box")" = "ZT4610静态应变测量系统 " ] ||
  fail "message box title: '$(xdotool getwindowname "$box")'"
xdotool windowfocus --sync "$box" key --clearmodifiers Return || true
for _ in $(seq 1 50); do
  xdotool search --onlyvisible --name '^ZT4610静态应变测量系统 $' | grep -qv "^$wid\$" || break
  sleep 0.1
done
# On a loaded machine a key may reach the window before its menu bar is ready: try the
# menu again a few times before giving up.
for _ in 1 2 3; do
  xdotool windowfocus --sync "$wid" key --clearmodifiers alt+f || true
  sleep 0.5
  xdotool key --clearmodifiers x || true
  for _ in $(seq 1 100); do kill -0 "$app_pid" 2>/dev/null || break; sleep 0.1; done
  kill -0 "$app_pid" 2>/dev/null || break
done
kill -0 "$app_pid" 2>/dev/null && fail "the program did not end after 退出(&X)"
app_pid=

config="$XDG_DATA_HOME/zt4610/4610.ztc"
[ -f "$config" ] || fail "no configuration file written"
[ "$(stat -c %s "$config")" -ge 50323 ] || fail "configuration file too short"
[ "$(dd if="$config" bs=1 skip=50312 count=3 2>/dev/null)" = END ] || fail "no END mark"
"$bin/zt4610-tool" check "$config" >/dev/null || fail "zt4610-tool check refused the file"
grep -q "local work" "$work/line.log" || fail "the boxes were not switched back to local work"
echo "1 passed, 0 failed"
