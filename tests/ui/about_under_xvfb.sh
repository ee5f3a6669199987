#!/usr/bin/env bash
# Opens the About dialog of the built program on a virtual X server (Shift+Tab
# from the Exit button reaches the About button, Space presses it), checks the
# dialog's caption and client size as the desktop sees them and that it cannot
# be resized, closes it with Enter and ends the program. With a folder as
# second argument, screenshots of both windows are left there.
set -uo pipefail
app=$1
shots=${2:-}
source "$(dirname "$0")/xvfb_session.sh"
start_xvfb

"$app" >"$work/app.log" 2>&1 &
app_pid=$!

main=$(timeout 30 xdotool search --sync --onlyvisible --class '^kirilon$' | head -n1)
[[ -n $main ]] || fail "the main window did not appear: $(cat "$work/app.log")"
[[ -n $shots ]] && import -window "$main" "$shots/main-window.png"

xdotool windowfocus --sync "$main" key shift+Tab space
dialog=$(timeout 30 xdotool search --sync --onlyvisible --name '^О программе$' | head -n1)
[[ -n $dialog ]] || fail "the About dialog did not appear: $(cat "$work/app.log")"

caption=$(xprop -id "$dialog" _NET_WM_NAME)
[[ $caption == '_NET_WM_NAME(UTF8_STRING) = "О программе"' ]] || fail "caption is [$caption]"
size=$(xwininfo -id "$dialog" | awk '/Width:/ {w=$2} /Height:/ {h=$2} END {print w "x" h}')
[[ $size == 344x366 ]] || fail "client area is $size, expected 344x366"
hints=$(xprop -id "$dialog" WM_NORMAL_HINTS)
grep -q "program specified minimum size: 344 by 366" <<<"$hints" \
  && grep -q "program specified maximum size: 344 by 366" <<<"$hints" \
  || fail "the dialog can be resized: $hints"
[[ -n $shots ]] && { sleep 0.3; import -window "$dialog" "$shots/about-box.png"; }

# Enter closes the dialog; the focus is back on the About button, Tab moves
# it to Exit and Enter ends the program.
xdotool key Return
for _ in $(seq 100); do
  xdotool search --onlyvisible --name '^О программе$' >/dev/null || break
  sleep 0.1
done
xdotool search --onlyvisible --name '^О программе$' >/dev/null && fail "Enter did not close the dialog"
xdotool windowfocus --sync "$main" key Tab Return
wait_for_exit
echo "About dialog [$caption] $size, closed by Enter; exit code 0"
