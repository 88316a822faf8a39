#!/usr/bin/env bash
# Runs a command on a desktop of its own: a virtual X display (Xvfb) with a window manager
# (openbox), as a workstation's desktop has one, so that what only a real desktop shows
# (window geometry, focus, an office window in front) is tested where it shows. The display and
# the window manager are this script's own children and end with it.
#   with-desktop.sh COMMAND [ARGS...]
set -euo pipefail
fifo_dir=$(mktemp -d /tmp/orvella-desktop.XXXXXX)
xvfb_pid=""; wm_pid=""
cleanup() {
  [ -n "$wm_pid" ] && kill "$wm_pid" 2>/dev/null && wait "$wm_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null || true
  rm -rf "$fifo_dir"
}
trap cleanup EXIT
# Xvfb picks a free display itself and writes its number when it is ready to take clients.
mkfifo "$fifo_dir/display"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$fifo_dir/display" 2>"$fifo_dir/xvfb.log" &
xvfb_pid=$!
read -r display <"$fifo_dir/display"
export DISPLAY=":$display"
openbox --sm-disable >"$fifo_dir/openbox.log" 2>&1 &
wm_pid=$!
# The window manager is ready once it has named itself on the root window.
for _ in $(seq 1 200); do
  wmctrl -m >/dev/null 2>&1 && break
  kill -0 "$wm_pid" 2>/dev/null || { cat "$fifo_dir/openbox.log" >&2; exit 1; }
  sleep 0.05
done
wmctrl -m >/dev/null 2>&1 || { echo "with-desktop.sh: the window manager did not start" >&2; exit 1; }
export QT_QPA_PLATFORM=xcb
"$@"
