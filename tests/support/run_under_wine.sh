#!/usr/bin/env bash
# Runs a Windows test program under wine, for CTest and GoogleTest's discovery:
#   run_under_wine.sh <wine> <program> [arguments]
# Now and then, on a busy machine, wine ends at once with a failure before the
# program has printed a single byte. A GoogleTest or QtTest program always
# prints before its first test, so only such a start is made again (three
# starts in all); a program that printed anything keeps its result. Standard
# output and standard error pass through as they come, each on its own.
set -u
wine=$1
shift
kept=$(mktemp -d)
trap 'rm -rf "$kept"' EXIT
for start in 1 2 3; do
  { { "$wine" "$@" 3>&-; echo $? >"$kept/status"; } 2>&1 1>&3 3>&- | tee "$kept/err" >&2; } 3>&1 |
    tee "$kept/out"
  status=$(cat "$kept/status")
  if [[ $status -eq 0 || -s $kept/out || -s $kept/err ]]; then
    exit "$status"
  fi
  echo "run_under_wine.sh: wine ended with status $status before the program printed anything (start $start of 3)" >&2
done
exit "$status"
