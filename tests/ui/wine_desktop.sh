# Sourced after xvfb_session.sh by the tests that run a Windows program under
# wine on the virtual X server: start_wine_desktop WINE NAME brings up wine's
# own virtual desktop NAME (1024 x 768) and has kirilon.exe open its windows
# there; wait_for_window and wait_for_window_gone follow its windows by title.
# Without a window manager, the virtual desktop gives the program its frames
# and the focus rules of Windows. The setting is per program, so the other
# tests in the wine prefix keep running headless.
desktop_pid=

start_wine_desktop() {
  local wine=$1 name=$2
  [[ -n ${WINEPREFIX:-} ]] || skip "no wine prefix is set up"
  "$wine" reg add 'HKCU\Software\Wine\AppDefaults\kirilon.exe\Explorer' /v Desktop /d "$name" /f \
    >/dev/null 2>&1 || fail "cannot set the virtual desktop up"
  "$wine" reg add 'HKCU\Software\Wine\Explorer\Desktops' /v "$name" /d 1024x768 /f \
    >/dev/null 2>&1 || fail "cannot set the virtual desktop's size"
  # The desktop comes up first and on its own: on a busy machine a program
  # that has to bring it up as well can time out creating its first window.
  "$wine" explorer "/desktop=$name,1024x768" >"$work/desktop.log" 2>&1 &
  desktop_pid=$!
  wait_for_window "$name - Wine desktop" 600 >/dev/null \
    || fail "wine's virtual desktop did not appear: $(cat "$work/desktop.log")"
}

# wait_for_window TITLE [TENTHS]: the X window that wine gives a top-level
# window, waiting up to TENTHS tenths of a second (30 s unless given).
wait_for_window() {
  local id
  for _ in $(seq "${2:-300}"); do
    id=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n1)
    [[ -n $id ]] && { echo "$id"; return 0; }
    sleep 0.1
  done
  return 1
}

wait_for_window_gone() {
  for _ in $(seq 100); do
    xdotool search --onlyvisible --name "^$1\$" >/dev/null 2>&1 || return 0
    sleep 0.1
  done
  return 1
}

# click WINDOW X Y: a click at a point of a window's client area, as its
# layout places controls. Wine frames a fixed-size window with a 4-pixel
# border and a 19-pixel caption.
click() {
  local x y
  x=$(xwininfo -id "$1" | awk '/Absolute upper-left X/ {print $4}')
  y=$(xwininfo -id "$1" | awk '/Absolute upper-left Y/ {print $4}')
  xdotool mousemove $((x + 4 + $2)) $((y + 23 + $3)) click 1
}

stop_wine_desktop() {
  [[ -n $desktop_pid ]] && kill "$desktop_pid" 2>/dev/null
  desktop_pid=
}
