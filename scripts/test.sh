#!/usr/bin/env bash
# Builds everything and runs every test: the database tests run on SQLite and on a
# PostgreSQL server that this script starts for the run and stops afterwards.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
bash "$top/scripts/build.sh"
pgdir=$(mktemp -d /tmp/orvella-pg.XXXXXX)
port=${ORVELLA_PG_PORT:-54329}
trap 'bash "$top/scripts/pg-cluster.sh" stop "$pgdir"; rm -rf "$pgdir"' EXIT
bash "$top/scripts/pg-cluster.sh" start "$pgdir" "$port"
export ORVELLA_TEST_PG="127.0.0.1:$port"
cd "$top/build"
ctest --output-on-failure -j"$(nproc)" "$@"
