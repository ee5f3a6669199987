#!/usr/bin/env bash
# Starts the built program in a current folder that has been removed: the
# main window maps, the error box stands on it (WM_TRANSIENT_FOR), Return
# closes the box and Enter on the Exit button ends the program with 0.
set -uo pipefail
app=$1
source "$(dirname "$0")/xvfb_session.sh"
start_xvfb

mkdir -p "$work/above/gone"
(cd "$work/above/gone" && rmdir "$work/above/gone" && exec "$app") >"$work/app.log" 2>&1 &
app_pid=$!

main=$(timeout 30 xdotool search --sync --onlyvisible --name '^Конвертация текстовых файлов в ANSI $' | head -n1)
[[ -n $main ]] || fail "the main window did not appear: $(cat "$work/app.log")"
box=$(timeout 30 xdotool search --sync --onlyvisible --name '^Конвертация ASCII в ANSI$' | head -n1)
[[ -n $box ]] || fail "the error box did not appear: $(cat "$work/app.log")"

owner=$(xprop -id "$box" WM_TRANSIENT_FOR | awk '{print $NF}')
[[ $((owner)) -eq $main ]] || fail "the error box stands on $owner, not on the main window $main"

xdotool windowfocus --sync "$box" key Return
for _ in $(seq 100); do
  xdotool search --onlyvisible --name '^Конвертация ASCII в ANSI$' >/dev/null || break
  sleep 0.1
done
xdotool search --onlyvisible --name '^Конвертация ASCII в ANSI$' >/dev/null && fail "Return did not close the error box"
xdotool windowfocus --sync "$main" key Return
wait_for_exit
echo "started in a removed folder: window mapped, error box on it, exit code 0"
