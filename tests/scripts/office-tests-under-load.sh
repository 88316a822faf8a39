#!/usr/bin/env bash
# Runs two of the spreadsheet tests at the same time while short-lived processes keep taking
# and freeing process numbers (the numbers of ended office processes go to others within
# seconds), and checks that the tests pass and that no process outside the tests was signalled.
#   office-tests-under-load.sh BUILD_DIR [SECONDS_OF_CHURN_AT_MOST]
# Every loop here is bounded in count and time; the script ends what it started.
set -uo pipefail
build=$(cd "${1:?build folder}" && pwd)
limit=${2:-600}
work=$(mktemp -d /tmp/orvella-load.XXXXXX)
churn_pid=""; sentinel_pid=""
cleanup() {
  [ -n "$churn_pid" ] && kill "$churn_pid" 2>/dev/null && wait "$churn_pid" 2>/dev/null
  [ -n "$sentinel_pid" ] && kill "$sentinel_pid" 2>/dev/null && wait "$sentinel_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

# Processes that live a moment each, a few hundred at a time: the process numbers wrap round
# quickly, and many of them are alive when an ended office's number is looked at again.
(
  end=$((SECONDS + limit)); n=0
  while [ $SECONDS -lt $end ] && [ $n -lt 2000000 ]; do
    for _ in $(seq 1 50); do sleep 0.$((RANDOM % 9 + 1)) & done
    n=$((n + 50))
    wait
  done
) &
churn_pid=$!
# A process of this script's own group that nothing has a reason to signal.
sleep "$limit" &
sentinel_pid=$!

run() {
  local name=$1
  env QT_QPA_PLATFORM=offscreen LC_ALL=C.UTF-8 QTEST_DISABLE_STACK_DUMP=1 \
    "$build/tests/$name" >"$work/$name.log" 2>&1
  echo $? >"$work/$name.rc"
}
started=$SECONDS
run tst_modVBA_Excel & a=$!
run tst_GridExport & b=$!
wait $a $b
run tst_ReportExport & a=$!
run tst_frmBF_ProductPriceList & b=$!
wait $a $b

status=0
for name in tst_modVBA_Excel tst_GridExport tst_ReportExport tst_frmBF_ProductPriceList; do
  rc=$(cat "$work/$name.rc")
  echo "$name: exit $rc; $(grep -E '^Totals' "$work/$name.log")"
  if [ "$rc" != 0 ]; then
    status=1
    grep -E '^(FAIL|  Loc|terminate|QFATAL)' "$work/$name.log" | head -20
  fi
done
if ! kill -0 "$sentinel_pid" 2>/dev/null; then
  echo "a process outside the tests was ended"; status=1
fi
if ! kill -0 "$churn_pid" 2>/dev/null; then
  echo "the process churn ended before the tests did (was it signalled?)"; status=1
fi
echo "took $((SECONDS - started)) s"
exit $status
