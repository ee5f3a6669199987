#!/usr/bin/env bash
# Starts the built program on a virtual X server of its own, checks the main
# window's caption as the desktop sees it (_NET_WM_NAME, trailing blank and
# all, with nothing appended) and its window class, then ends the program
# through the window: Enter on the Exit button, which has the focus at start.
# Exits 77 (skipped) where no X server can be started.
set -uo pipefail
app=$1
skip() { echo "SKIPPED: $*"; exit 77; }
fail() { echo "FAILED: $*"; exit 1; }

for tool in Xvfb xdotool xprop; do
  command -v "$tool" >/dev/null || skip "$tool is not installed"
done

work=$(mktemp -d)
xvfb_pid=
app_pid=
cleanup() {
  [[ -n $app_pid ]] && kill "$app_pid" 2>/dev/null
  [[ -n $xvfb_pid ]] && kill "$xvfb_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

# Xvfb chooses a free display and writes its number once it accepts clients.
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 100); do
  [[ -s $work/display ]] && break
  kill -0 "$xvfb_pid" 2>/dev/null || break
  sleep 0.1
done
[[ -s $work/display ]] || skip "no X server could be started: $(cat "$work/xvfb.log")"
export DISPLAY=":$(head -n1 "$work/display")"
unset QT_QPA_PLATFORM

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

for _ in $(seq 300); do
  kill -0 "$app_pid" 2>/dev/null || break
  sleep 0.1
done
kill -0 "$app_pid" 2>/dev/null && fail "the program did not end after Enter"
wait "$app_pid"
status=$?
app_pid=
[[ $status -eq 0 ]] || fail "exit code $status: $(cat "$work/app.log")"
echo "caption [$caption], class [$class], exit code 0"
