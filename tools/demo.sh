#!/usr/bin/env bash
# The program on a simulated line for practice: three boxes (box 2 not balanced) served
# on a pseudo-terminal at the real line speed, port 1 pointed at it, and the program
# started on it. The simulator stops when the program exits.
#
# The demo keeps its own settings and data in ~/.local/share/zt4610-demo (ZT_DEMO_HOME),
# so a real installation's port, configuration and test files are never touched.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
# shellcheck source=tools/demo_lib.sh
. "$root/tools/demo_lib.sh"

"$root/tools/bootstrap.sh"
zt_build "$root" "$root/build"
ZT_BIN="$root/build/bin"

demo=${ZT_DEMO_HOME:-$HOME/.local/share/zt4610-demo}
mkdir -p "$demo/config" "$demo/data"
export XDG_CONFIG_HOME="$demo/config" XDG_DATA_HOME="$demo/data"

trap zt_stop_line EXIT
zt_start_line "$demo/line" --box 0 --box 1:unbalanced --box 2 \
  --pattern 0:1000,10,25 --pattern 1:2000,-10,-40 --pattern 2:3000,20,60 --pace --log "$demo/line.log"
zt_point_port "$XDG_CONFIG_HOME/zt4610/ZT4610应变测量系统.ini" 1 "$demo/line"

echo "模拟线路: $(head -n1 "$demo/line.out") (COM1)"
echo "程序启动后自动查找机箱，约半分钟后三盏指示灯亮起。"
"$ZT_BIN/zt4610"
