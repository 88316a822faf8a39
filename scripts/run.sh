#!/usr/bin/env bash
# Builds the program and starts it. On a workstation with no server address yet, it first
# creates the embedded database file and points the workstation at it; a workstation that
# has an address keeps it.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
# Only what is run here: the test command builds the tests and benchmarks.
bash "$top/scripts/build.sh" --target orvella orvella-newdb
address=$("$top/build/orvella-newdb" --workstation-address)
if [ -z "$address" ]; then
  data=${XDG_DATA_HOME:-$HOME/.local/share}/Orvella
  dbfile="$data/zoriv.db"
  if [ -e "$dbfile" ]; then
    echo "run.sh: $dbfile exists, but this workstation has no server address; enter it in 用戶端電腦設定." >&2
  else
    mkdir -p "$data"
    "$top/build/orvella-newdb" --sqlite "$dbfile" --set-workstation
  fi
fi
exec "$top/build/orvella"
