# A practice line of simulated boxes on a pseudo-terminal or a TCP port, and settings that
# point a port at it. Sourced by zt4610-demo (installed beside it in share/zt4610) and by the clone's
# tools/demo.sh and tools/screenshot.sh; the programs are those in $ZT_BIN.

# Points port number $2 at device $3 in the settings file $1 (section "Ports", key
# "COM<n>"), and makes it the port the program opens ("Print Set", "ComPort"). Other
# sections and keys stay as they are.
zt_point_port() {
  local ini=$1 port=$2 device=$3
  mkdir -p "$(dirname "$ini")"
  touch "$ini"
  local tmp="$ini.tmp.$$"
  awk -v key="COM$port" -v dev="$device" -v port="$port" '
    function flush() {
      if (sec == "[Ports]" && !donePorts) { print key "=" dev; donePorts = 1 }
      if (sec == "[Print Set]" && !doneCom) { print "ComPort=" port; doneCom = 1 }
    }
    /^\[/ { if (NR > 1) flush(); sec = $0; print; next }
    sec == "[Ports]" && index($0, key "=") == 1 { next }
    sec == "[Print Set]" && index($0, "ComPort=") == 1 { next }
    { print }
    END {
      flush()
      if (!donePorts) { print ""; print "[Ports]"; print key "=" dev }
      if (!doneCom) { print ""; print "[Print Set]"; print "ComPort=" port }
    }' "$ini" > "$tmp"
  mv "$tmp" "$ini"
}

# Starts zt4610-boxsim with its arguments, the device linked at $1 (then shifted off);
# sets ZT_SIM_PID. Waits until the link exists.
zt_start_line() {
  local link=$1
  shift
  rm -f "$link"
  "$ZT_BIN/zt4610-boxsim" --link "$link" "$@" >"$link.out" 2>"$link.err" &
  ZT_SIM_PID=$!
  for _ in $(seq 1 100); do
    [ -e "$link" ] && return 0
    kill -0 "$ZT_SIM_PID" 2>/dev/null || break
    sleep 0.1
  done
  echo "zt4610-boxsim did not start:" >&2
  cat "$link.err" >&2
  return 1
}

# Starts zt4610-boxsim on a free TCP port of the loopback with its arguments, its output
# in $1 (then shifted off), as a serial device server would serve the line; sets
# ZT_SIM_PID and ZT_SIM_ADDRESS (tcp://127.0.0.1:PORT). Waits until it listens.
zt_start_tcp_line() {
  local out=$1
  shift
  "$ZT_BIN/zt4610-boxsim" --tcp 0 "$@" >"$out" 2>"$out.err" &
  ZT_SIM_PID=$!
  for _ in $(seq 1 100); do
    ZT_SIM_ADDRESS=$(head -n1 "$out" 2>/dev/null || true)
    [ -n "$ZT_SIM_ADDRESS" ] && return 0
    kill -0 "$ZT_SIM_PID" 2>/dev/null || break
    sleep 0.1
  done
  echo "zt4610-boxsim did not start:" >&2
  cat "$out.err" >&2
  return 1
}

zt_stop_line() {
  if [ -n "${ZT_SIM_PID:-}" ]; then
    kill "$ZT_SIM_PID" 2>/dev/null || true
    wait "$ZT_SIM_PID" 2>/dev/null || true
    ZT_SIM_PID=
  fi
}
