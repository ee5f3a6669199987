#!/usr/bin/env bash
# Runs the built program under a window manager that gives windows a title
# bar (openbox) on a virtual X server: the main window's frame, title bar
# included, is centred on the screen when it first appears; the About dialog
# stands on the main window (WM_TRANSIENT_FOR), its frame is centred too, and
# it asks for a caption and a close button only: its Motif hints declare no
# window menu (which openbox shows as the icon), no minimise or maximise
# button and no resizing, and openbox allows it no resizing or maximising.
# (Openbox ignores the Motif hints' minimise and maximise functions on
# purpose and keeps its own minimise button and icon; what it allows is
# read from _NET_WM_ALLOWED_ACTIONS.)
set -uo pipefail
app=$1
source "$(dirname "$0")/xvfb_session.sh"
command -v openbox >/dev/null || skip "openbox is not installed"
start_xvfb

openbox >"$work/openbox.log" 2>&1 &
wm_pid=$!
trap 'kill "$wm_pid" 2>/dev/null; cleanup' EXIT
for _ in $(seq 100); do
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
  sleep 0.1
done

# frame_offset WINDOW: how far the centre of the window's frame lies from the
# screen's centre, "dx dy" in half pixels; empty while the frame is not known.
frame_offset() {
  local extents geometry
  extents=$(xprop -id "$1" _NET_FRAME_EXTENTS | grep -o '[0-9]*, [0-9]*, [0-9]*, [0-9]*$' | tr -d ,)
  [[ -n $extents ]] || return
  geometry=$(xwininfo -id "$1" | awk '/Absolute upper-left X/ {x=$NF} /Absolute upper-left Y/ {y=$NF}
                                      /Width:/ {w=$2} /Height:/ {h=$2} END {print x, y, w, h}')
  read -r left right top bottom <<<"$extents"
  read -r x y w h <<<"$geometry"
  echo $((2 * (x - left) + w + left + right - 1024)) $((2 * (y - top) + h + top + bottom - 768))
}

# expect_centred WINDOW NAME: waits up to 30 s for the frame to be centred (a
# window manager on a busy machine may take seconds to frame a new window).
expect_centred() {
  local offset
  for _ in $(seq 300); do
    offset=$(frame_offset "$1")
    read -r dx dy <<<"${offset:-99 99}"
    ((dx >= -2 && dx <= 2 && dy >= -2 && dy <= 2)) && return
    sleep 0.1
  done
  fail "the frame of $2 is off the screen's centre by [${offset:-unknown}] half pixels"
}

"$app" >"$work/app.log" 2>&1 &
app_pid=$!

main=$(timeout 30 xdotool search --sync --onlyvisible --name '^Конвертация текстовых файлов в ANSI $' | head -n1)
[[ -n $main ]] || fail "the main window did not appear: $(cat "$work/app.log")"
expect_centred "$main" "the main window"
# The application's title names the main window on the desktop.
icon_name=$(xprop -id "$main" _NET_WM_ICON_NAME)
[[ $icon_name == '_NET_WM_ICON_NAME(UTF8_STRING) = "Конвертация ASCII в ANSI"' ]] \
  || fail "the main window's icon name is [$icon_name], not the application's title"

xdotool windowfocus --sync "$main" key shift+Tab space
dialog=$(timeout 30 xdotool search --sync --onlyvisible --name '^О программе$' | head -n1)
[[ -n $dialog ]] || fail "the About dialog did not appear: $(cat "$work/app.log")"
owner=$(xprop -id "$dialog" WM_TRANSIENT_FOR | awk '{print $NF}')
[[ $((owner)) -eq $main ]] || fail "the About dialog stands on $owner, not on the main window $main"
expect_centred "$dialog" "the About dialog"

# _MOTIF_WM_HINTS = flags, functions, decorations, input mode, status.
read -r _ hint_flags functions decorations _ < <(xprop -id "$dialog" _MOTIF_WM_HINTS | tr -d , | awk -F= '{print "x", $2}')
[[ -n ${decorations:-} ]] || fail "the About dialog has no Motif hints"
(( hint_flags & 0x2 && decorations & 0x8 )) || fail "the About dialog's Motif hints ask for no caption: $decorations"
(( !(decorations & 0x71) )) \
  || fail "the About dialog's Motif decorations $decorations ask for more than a caption (menu 0x10, minimise 0x20, maximise 0x40, all 0x1)"
(( hint_flags & 0x1 && functions & 0x20 )) || fail "the About dialog's Motif hints do not let it close: $functions"
(( !(functions & 0x19) )) \
  || fail "the About dialog's Motif functions $functions allow minimising (0x8), maximising (0x10) or all (0x1)"
actions=$(xprop -id "$dialog" _NET_WM_ALLOWED_ACTIONS)
for action in CLOSE MOVE; do
  grep -q "_NET_WM_ACTION_$action\b" <<<"$actions" || fail "openbox does not allow the About dialog $action: $actions"
done
for action in RESIZE MAXIMIZE_HORZ MAXIMIZE_VERT; do
  grep -q "_NET_WM_ACTION_$action\b" <<<"$actions" && fail "openbox allows the About dialog $action: $actions"
done

xdotool windowfocus --sync "$dialog" key Return
for _ in $(seq 100); do
  xdotool search --onlyvisible --name '^О программе$' >/dev/null || break
  sleep 0.1
done
xdotool windowfocus --sync "$main" key Tab Return
wait_for_exit
echo "frames centred, About dialog transient for the main window with a caption and a close button, exit code 0"
