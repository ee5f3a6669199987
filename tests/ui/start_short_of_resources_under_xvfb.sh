#!/usr/bin/env bash
# The built program where it cannot start: with no display it says so and
# ends with 1, and so it does with too few file handles, on standard error
# and before Qt could abort; with enough of them, on a virtual X server, the
# window comes up as usual and Enter on Exit ends it with 0.
set -uo pipefail
app=$1
source "$(dirname "$0")/xvfb_session.sh"

expected='kirilon: no display to show the window on (DISPLAY and WAYLAND_DISPLAY are not set); kirilon-convert converts without one'
env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$app" >"$work/out" 2>"$work/err"
status=$?
[[ $status == 1 ]] || fail "without a display: exit $status, expected 1: $(cat "$work/err")"
[[ $(cat "$work/err") == "$expected" && ! -s $work/out ]] || fail "without a display it said [$(cat "$work/err")]"

start_xvfb
prlimit --nofile=8 "$app" >"$work/out" 2>"$work/err"
status=$?
[[ $status == 1 ]] || fail "with 8 file handles: exit $status, expected 1: $(cat "$work/err")"
[[ $(cat "$work/err") == 'kirilon: Too many open files.' ]] || fail "with 8 file handles it said [$(cat "$work/err")]"

prlimit --nofile=64 "$app" >"$work/app.log" 2>&1 &
app_pid=$!
window=$(timeout 30 xdotool search --sync --onlyvisible --class '^kirilon$' | head -n1)
[[ -n $window ]] || fail "with 64 file handles the main window did not appear: $(cat "$work/app.log")"
xdotool windowfocus --sync "$window" key Return
wait_for_exit
echo "no display: exit 1 with the message; 8 handles: exit 1, \"Too many open files.\"; 64 handles: the window, exit 0"
