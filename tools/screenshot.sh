#!/usr/bin/env bash
# Makes the README's picture of the main window: the real program under Xvfb on a
# simulated line, after the start-up search, a balance, a new test file and one sample
# pass. Usage: tools/screenshot.sh [OUTPUT.png]   (default docs/images/main_window.png)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out=$(realpath -m "${1:-$root/docs/images/main_window.png}")

if [ -z "${ZT_IN_XVFB:-}" ]; then
  export ZT_IN_XVFB=1
  exec xvfb-run -a -s "-screen 0 1100x800x24" "$0" "$out"
fi

export QT_QPA_PLATFORM=xcb  # a real window on the Xvfb display, whatever the shell set

# shellcheck source=tools/demo_lib.sh
. "$root/tools/demo_lib.sh"
build=${ZT_BUILD:-$root/build}
[ -x "$build/bin/zt4610" ] && [ -x "$build/bin/zt4610-boxsim" ] || zt_build "$root" "$build"
ZT_BIN="$build/bin"

work=$(mktemp -d)
app_pid=
cleanup() {
  [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null || true
  zt_stop_line
  rm -rf "$work"
}
trap cleanup EXIT
export HOME="$work" XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data"
export XDG_RUNTIME_DIR="$work/run"
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"

zt_start_line "$work/line" --box 0 --box 1:unbalanced --box 2 \
  --pattern 0:1000,10,25 --pattern 1:2000,-10,-40 --pattern 2:3000,20,60 --log "$work/line.log"
zt_point_port "$XDG_CONFIG_HOME/zt4610/ZT4610应变测量系统.ini" 1 "$work/line"

# Waits up to $2 seconds until the line's log has ${3:-1} lines matching $1.
wait_log() {
  for _ in $(seq 1 $(($2 * 10))); do
    [ "$(grep -c -- "$1" "$work/line.log" 2>/dev/null || true)" -ge "${3:-1}" ] && return 0
    sleep 0.1
  done
  echo "timed out waiting for '$1' on the line" >&2
  return 1
}
# Without a window manager nothing gives the focus back after a dialog closes.
key() {
  local w
  w=$(xdotool search --onlyvisible --name "${ZT_KEY_WINDOW:-ZT4610静态应变测量系统}" | tail -n1)
  xdotool windowfocus --sync "$w" key --clearmodifiers "$@"
  sleep 0.7
}

"$ZT_BIN/zt4610" &
app_pid=$!
sleep 2
xdotool mousemove 550 400 click 1  # the splash window closes on a click
wait_log "box 15 " 60
sleep 3                            # the last, silent address times out
wid=$(xdotool search --sync --onlyvisible --name 'ZT4610静态应变测量系统' | head -n1)
xdotool windowmove "$wid" 0 0 windowfocus --sync "$wid"

key F3                             # balance all boxes
ZT_KEY_WINDOW=平衡选择窗 key Return
wait_log "box 2 read" 30
sleep 2
key alt+f n                        # a new test file
ZT_KEY_WINDOW=建立新的测试文件 key ctrl+a
xdotool type --delay 50 "demo.TST"
ZT_KEY_WINDOW=建立新的测试文件 key Return
sleep 1
xdotool mousemove 930 573 click 1   # the test-state description
xdotool type --delay 50 "load 10 kN"
key alt+s                          # one sample pass
wait_log "box 2 read" 30 2
sleep 3
mkdir -p "$(dirname "$out")"
import -window "$wid" "$out"
key alt+f x                        # leave through the File menu
wait "$app_pid" || true
app_pid=
echo "$out"
