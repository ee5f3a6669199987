#!/usr/bin/env bash
# The guard around wine starts a program again only when wine failed before
# the program printed anything; a program that printed keeps its result, and
# its output and errors pass through apart. A stand-in for wine plays each case.
set -u
guard=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# The stand-in fails silently for its first $1 starts, then prints and ends with $2.
cat >"$work/wine" <<'WINE'
#!/usr/bin/env bash
count=$(cat "$COUNT_FILE" 2>/dev/null || echo 0)
echo $((count + 1)) >"$COUNT_FILE"
if (( count < SILENT_STARTS )); then exit 5; fi
echo "out $*"
echo "err $*" >&2
exit "$LAST_STATUS"
WINE
chmod +x "$work/wine"

# silent starts, final status -> expected status, starts made, output
check() {
  local silent=$1 last=$2 want_status=$3 want_starts=$4 want_out=$5
  rm -f "$work/count"
  COUNT_FILE=$work/count SILENT_STARTS=$silent LAST_STATUS=$last \
    bash "$guard" "$work/wine" prog.exe --x >"$work/out" 2>"$work/err"
  local status=$?
  [[ $status -eq $want_status ]] || fail "silent=$silent last=$last: status $status, not $want_status"
  [[ $(cat "$work/count") -eq $want_starts ]] || fail "silent=$silent last=$last: $(cat "$work/count") starts, not $want_starts"
  [[ $(cat "$work/out") == "$want_out" ]] || fail "silent=$silent last=$last: output '$(cat "$work/out")'"
}
check 0 0 0 1 "out prog.exe --x"
check 0 1 1 1 "out prog.exe --x"   # a failed test is never started again
check 1 0 0 2 "out prog.exe --x"
check 2 1 1 3 "out prog.exe --x"
check 3 0 5 3 ""                   # three silent failures: wine's own status
grep -qx "err prog.exe --x" <(COUNT_FILE=$work/c2 SILENT_STARTS=0 LAST_STATUS=0 bash "$guard" "$work/wine" prog.exe --x 2>&1 >/dev/null) ||
  fail "standard error does not pass through on its own"
exit $((failures > 0))
