#!/usr/bin/env bash
# Runs the console tests (console_win_test.cpp) under wine on a virtual X
# server of their own, in a wine virtual desktop of their own: wine shows a
# console only on a desktop it can draw, and the wine server of a test run
# started headless, whose default desktop draws nothing.
# Usage: console_under_wine.sh <wine> <kirilon_console_tests.exe> [GoogleTest options]
set -uo pipefail
wine=$1
tests=$2
shift 2
source "$(dirname "$0")/../ui/xvfb_session.sh"
source "$(dirname "$0")/../ui/wine_desktop.sh"
[[ -n ${WINEPREFIX:-} ]] || skip "no wine prefix is set up"
start_xvfb
desktop=kirilon-console
"$wine" reg add "HKCU\\Software\\Wine\\AppDefaults\\$(basename "$tests")\\Explorer" /v Desktop /d "$desktop" /f \
  >/dev/null 2>&1 || fail "cannot give the tests a virtual desktop"
"$wine" reg add 'HKCU\Software\Wine\Explorer\Desktops' /v "$desktop" /d 800x600 /f >/dev/null 2>&1 \
  || fail "cannot set the virtual desktop's size"
# The desktop comes up on its own first, as kirilon.exe's does.
"$wine" explorer "/desktop=$desktop,800x600" >"$work/desktop.log" 2>&1 &
desktop_pid=$!
trap 'stop_wine_desktop; cleanup' EXIT
wait_for_window "$desktop - Wine desktop" 600 >/dev/null \
  || fail "wine's virtual desktop did not appear: $(cat "$work/desktop.log")"
# Through the guard the other test programs start by: wine may fail a start.
bash "$(dirname "$0")/../support/run_under_wine.sh" "$wine" "$tests" "$@"
