#!/usr/bin/env bash
# Runs the Windows build of the program under wine on a virtual X server of
# its own, inside a wine virtual desktop, and drives it as a person would:
# the main window maps with its caption and the taskbar would show the one
# button named with the application's title, a report in the current folder is
# clicked in the file list and converted by the Convert button (the output's
# bytes are checked), the About button opens the dialog, whose frame has a
# caption and a close button only (read by the program that
# KIRILON_WINDOW_FRAME names, when set), and Enter closes it, and the Exit
# button ends the program with code 0. With a folder as third
# argument (or in KIRILON_SCREENSHOTS), screenshots of the desktop with each
# window are left there.
#   kirilon_under_wine.sh <wine> <kirilon.exe> [screenshot folder]
# The wine prefix comes from the environment (WINEPREFIX), as the Windows
# test run sets it up.
set -uo pipefail
wine=$1
app=$2
shots=${3:-${KIRILON_SCREENSHOTS:-}}
source "$(dirname "$0")/xvfb_session.sh"
source "$(dirname "$0")/wine_desktop.sh"
[[ -n ${WINEPREFIX:-} ]] || skip "no wine prefix is set up"
[[ -z $shots ]] || command -v import >/dev/null || shots=
start_xvfb

shot() { [[ -z $shots ]] || import -window root "$shots/$1.png"; }

# A DOS report: Cyrillic letters, a run of spaces, a box-drawing rule, CR LF.
mkdir -p "$work/reports"
printf '\x8f\xe0\xa8\xa2\xa5\xe2,   \xac\xa8\xe0! \xc4\xc4\xc4\r\n\xf0\xf1\r\n' >"$work/reports/REPORT.PRN"
expected=$(printf '\xcf\xf0\xe8\xe2\xe5\xf2, \xec\xe8\xf0! \xc4\xc4\xc4\r\n\xa8\xb8\r\n' | od -An -tx1)

start_wine_desktop "$wine" kirilon-test
frame_reader=${KIRILON_WINDOW_FRAME:-}
if [[ -n $frame_reader ]]; then
  # The reader looks for the window in the desktop the program runs in.
  "$wine" reg add 'HKCU\Software\Wine\AppDefaults\kirilon_window_frame.exe\Explorer' /v Desktop \
    /d kirilon-test /f >/dev/null 2>&1 || fail "cannot put the frame reader on the virtual desktop"
fi
# frame_of CAPTION: what Windows draws in the frame of that window.
frame_of() { LC_ALL=C.UTF-8 "$wine" "$frame_reader" "$1" 2>&1 | tr -d '\r'; }

cd "$work/reports"
"$wine" "$app" >"$work/app.log" 2>&1 &
app_pid=$!

caption='Конвертация текстовых файлов в ANSI '
main=$(wait_for_window "$caption" 600) || fail "the main window did not appear: $(cat "$work/app.log")"
shown=$(xdotool getwindowname "$main")
[[ $shown == "$caption" ]] || fail "caption is [$shown], expected [$caption]"
if [[ -n $frame_reader ]]; then
  # One taskbar button, named with the application's title.
  taskbar=$(LC_ALL=C.UTF-8 "$wine" "$frame_reader" --taskbar 2>&1 | tr -d '\r')
  [[ $taskbar == 'Конвертация ASCII в ANSI' ]] \
    || fail "the taskbar would show [${taskbar//$'\n'/] [}], expected the one button [Конвертация ASCII в ANSI]"
fi
sleep 1
shot wine-main-window

# The report is the first row of the file list (168, 40); then Convert (168, 8).
click "$main" 190 48
sleep 0.5
shot wine-report-chosen
click "$main" 244 20
output=$work/reports/REPORT_c.PRN
for _ in $(seq 100); do
  [[ -s $output ]] && break
  sleep 0.1
done
[[ -s $output ]] || fail "no converted copy was written: $(ls "$work/reports")"
sleep 0.5
got=$(od -An -tx1 <"$output")
[[ $got == "$expected" ]] || fail "the converted copy holds [$got], expected [$expected]"

# About (232, 200) opens the dialog; Enter (OK is its default button) closes it.
click "$main" 276 212
wait_for_window 'О программе' >/dev/null || fail "the About dialog did not appear: $(cat "$work/app.log")"
sleep 1
shot wine-about-box
if [[ -n $frame_reader ]]; then
  frame=$(frame_of 'О программе')
  [[ $frame == 'caption=1 close=1 minimize=0 maximize=0 sizable=0 icon=0' ]] \
    || fail "the About dialog's frame is [$frame]: a caption and a close button only, no icon, were expected"
  frame=$(frame_of "$caption")
  [[ $frame == *'icon=1'* ]] || fail "the main window's frame is [$frame], without the program's icon"
fi
xdotool key Return
wait_for_window_gone 'О программе' || fail "Enter did not close the About dialog"

# Exit (232, 232) ends the program.
click "$main" 276 244
wait_for_exit
stop_wine_desktop
echo "caption [$caption]; REPORT.PRN converted to REPORT_c.PRN ($(wc -c <"$output") bytes);" \
     "About opened and closed; exit code 0"
