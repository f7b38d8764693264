#!/usr/bin/env bash
# Tries the windows by hand on a virtual screen, as a user would see them.
#   scripts/desktop.sh start         starts a virtual screen :77 with a window manager
#   scripts/desktop.sh run CMD...    runs a program on it in the background (DISPLAY=:77)
#   scripts/desktop.sh shot FILE.png takes a picture of the whole screen
#   scripts/desktop.sh keys KEYS...  types keys into the focused window (xdotool key names)
#   scripts/desktop.sh click X Y     clicks the left button at X,Y
#   scripts/desktop.sh stop          ends the screen and everything on it
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
display="${TAMBERLY_DESKTOP_DISPLAY:-:77}"
export DISPLAY="$display"
state="${TMPDIR:-/tmp}/tamberly-desktop${display#:}"

case "${1:-}" in
  start)
    "$root/scripts/install-deps.sh" --desktop
    mkdir -p "$state"
    Xvfb "$display" -screen 0 1280x900x24 -nolisten tcp >"$state/xvfb.log" 2>&1 &
    echo $! >"$state/xvfb.pid"
    for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
    openbox >"$state/wm.log" 2>&1 &
    echo $! >"$state/wm.pid"
    echo "virtual screen $display is up"
    ;;
  run)
    shift
    "$@" >>"$state/programs.log" 2>&1 &
    echo "started $1 (pid $!), output in $state/programs.log"
    ;;
  shot) import -window root "$2" ;;
  keys) shift; xdotool key --delay 60 "$@" ;;
  type) shift; xdotool type --delay 40 "$*" ;;
  click) xdotool mousemove "$2" "$3" click 1 ;;
  stop)
    for f in wm xvfb; do [ -f "$state/$f.pid" ] && kill "$(cat "$state/$f.pid")" 2>/dev/null || true; done
    rm -rf "$state"
    ;;
  *) sed -n '2,9p' "$0"; exit 2 ;;
esac
