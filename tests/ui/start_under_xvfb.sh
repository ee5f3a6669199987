#!/usr/bin/env bash
# Starts the built program on a virtual X server of its own, checks the main
# window's caption as the desktop sees it (_NET_WM_NAME, trailing blank and
# all, with nothing appended) and its window class, then ends the program
# through the window: Enter on the Exit button, which has the focus at start.
set -uo pipefail
app=$1
source "$(dirname "$0")/xvfb_session.sh"
start_xvfb

"$app" >"$work/app.log" 2>&1 &
app_pid=$!

window=$(timeout 30 xdotool search --sync --onlyvisible --class '^kirilon$' | head -n1)
[[ -n $window ]] || fail "the main window did not appear: $(cat "$work/app.log")"

caption=$(xprop -id "$window" _NET_WM_NAME)
expected='_NET_WM_NAME(UTF8_STRING) = "Конвертация текстовых файлов в ANSI "'
[[ $caption == "$expected" ]] || fail "caption is [$caption], expected [$expected]"
class=$(xprop -id "$window" WM_CLASS)
[[ $class == 'WM_CLASS(STRING) = "kirilon", "kirilon"' ]] || fail "window class is [$class]"

xdotool windowfocus --sync "$window" key Return
wait_for_exit
echo "caption [$caption], class [$class], exit code 0"
