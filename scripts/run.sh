#!/usr/bin/env bash
# Builds the program and starts it. On a workstation with no server address yet, it first
# creates the embedded database file and points the workstation at it.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
bash "$top/scripts/build.sh"
data=${XDG_DATA_HOME:-$HOME/.local/share}/Orvella
dbfile="$data/zoriv.db"
if [ ! -f "$dbfile" ]; then
  mkdir -p "$data"
  "$top/build/orvella-newdb" --sqlite "$dbfile" --set-workstation
fi
exec "$top/build/orvella"
