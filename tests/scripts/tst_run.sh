#!/usr/bin/env bash
# The start script on a workstation that already has a server address: it builds only the
# program and the database tool and starts the program on that address, creating no
# database and leaving the address as it was. The database tool takes the first
# administrator's answers from a pipe.
# Arguments: the source folder and the built database tool.
set -euo pipefail
src=$1
newdb=$2
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# A project folder whose build step only records what it was asked to build, with the real
# database tool and a program that only records that it was started.
top="$tmp/top"
mkdir -p "$top/scripts" "$top/build" "$tmp/home"
cp "$src/scripts/run.sh" "$top/scripts/run.sh"
printf '#!/usr/bin/env bash\necho "$*" > "%s/built"\n' "$tmp" > "$top/scripts/build.sh"
ln -s "$newdb" "$top/build/orvella-newdb"
printf '#!/usr/bin/env bash\necho started > "%s/started"\n' "$tmp" > "$top/build/orvella"
chmod +x "$top/build/orvella"

export HOME="$tmp/home" XDG_CONFIG_HOME="$tmp/home/.config" XDG_DATA_HOME="$tmp/home/.local/share"
conf="$XDG_CONFIG_HOME/Halvern/Orvella.conf"
mkdir -p "$(dirname "$conf")"
printf '[System]\nServerIP=db.example\n' > "$conf"
cp "$conf" "$tmp/conf.before"

QT_QPA_PLATFORM=offscreen bash "$top/scripts/run.sh" </dev/null || fail "run.sh answered $?"
[ -f "$tmp/started" ] || fail "the program was not started"
[ ! -e "$XDG_DATA_HOME/Orvella" ] || fail "a database was created for a workstation that has an address"
cmp -s "$conf" "$tmp/conf.before" || fail "the workstation's address was changed: $(cat "$conf")"
[ "$(cat "$tmp/built")" = "--target orvella orvella-newdb" ] || fail "built: $(cat "$tmp/built")"

# The first administrator's ID and password through a pipe.
out=$(printf 'boss\npw1\n' | env -u ORVELLA_ADMIN_PASSWORD "$newdb" --sqlite "$tmp/piped.db" 2>"$tmp/err") ||
  fail "piped answers refused: $(cat "$tmp/err")"
[ -f "$tmp/piped.db" ] || fail "no database file from piped answers"
case "$out" in *"with the administrator BOSS"*) ;; *) fail "unexpected answer: $out" ;; esac
# Input that ends early says so instead of ending silently.
if printf 'boss\n' | env -u ORVELLA_ADMIN_PASSWORD "$newdb" --sqlite "$tmp/short.db" 2>"$tmp/err" >/dev/null; then
  fail "a missing password was accepted"
fi
grep -q "standard input ended" "$tmp/err" || fail "no message for missing answers: $(cat "$tmp/err")"
[ ! -e "$tmp/short.db" ] || fail "a database was created without a password"
echo "1 passed, 0 failed"
