#!/usr/bin/env bash
# What a screen reader sees of the built program: the program runs on a
# virtual X server with a D-Bus session and the accessibility bus of
# at-spi2-core, and atspi_table.py prints its tree (control, role, name,
# value, states, relations) at each step. Checked: the main window is a frame
# and the About dialog and the error box are dialogs, named by their
# captions; the selectors' value is the entry shown and their lists have it
# selected; exactly one object is focused, the control with the focus (or in
# a list, the row under its cursor); the bar is labelled by its caption; the
# About dialog's texts come in reading order. The tables are printed.
set -uo pipefail
app=$1
here=$(cd "$(dirname "$0")" && pwd)
if [[ -z ${KIRILON_IN_DBUS_SESSION:-} ]]; then
  command -v dbus-run-session >/dev/null || { echo "SKIPPED: dbus-run-session is not installed"; exit 77; }
  # A runtime folder of its own: the accessibility bus keeps its socket there
  # (or in the shared ~/.cache/at-spi without one), where another session
  # ending would take it away.
  runtime=$(mktemp -d)
  trap 'rm -rf "$runtime"' EXIT
  status=0
  XDG_RUNTIME_DIR=$runtime KIRILON_IN_DBUS_SESSION=1 dbus-run-session -- bash "$0" "$@" || status=$?
  exit $status
fi
source "$here/xvfb_session.sh"
python=/usr/bin/python3
"$python" -c 'import pyatspi' 2>/dev/null || skip "python3-pyatspi is not installed"
command -v gdbus >/dev/null || skip "gdbus is not installed"
start_xvfb

# The accessibility bus is started on demand; Qt joins it when it starts.
gdbus call --session --dest org.a11y.Bus --object-path /org/a11y/bus \
  --method org.a11y.Bus.GetAddress >/dev/null 2>&1 || skip "at-spi2-core's bus does not start"
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1

mkdir "$work/reports"
printf 'x' >"$work/reports/REPORT.PRN"
(cd "$work/reports" && exec "$app") >"$work/app.log" 2>&1 &
app_pid=$!
main=$(timeout 30 xdotool search --sync --onlyvisible --class '^kirilon$' | head -n1)
[[ -n $main ]] || fail "the main window did not appear: $(cat "$work/app.log")"
xdotool windowfocus --sync "$main"

step=0
# take_table: the tree now, kept in $work/table for the checks; false, with
# the reason in $work/why, while the program is not on the bus yet.
take_table() {
  "$python" "$here/atspi_table.py" kirilon >"$work/table" 2>"$work/table.log" && return
  echo "no accessibility tree: $(cat "$work/table.log") $(cat "$work/app.log")" >"$work/why"
  return 1
}
# step TITLE CHECKS: takes the tree until the function CHECKS finds in it what
# it looks for, for up to ten seconds (the program and the accessibility bus
# take their time on a busy machine), then prints it; fails with the last
# check that did not hold.
step() {
  step=$((step + 1))
  local attempt
  for attempt in $(seq 20); do
    sleep 0.5
    take_table || continue
    if (fail() { echo "$*" >"$work/why"; exit 1; }; "$2"); then
      echo "== $step. $1"
      cat "$work/table"
      return
    fi
  done
  echo "== $step. $1"
  cat "$work/table"
  fail "$(cat "$work/why")"
}
# row ROLE NAME VALUE STATES RELATIONS: an object with exactly these columns.
row() {
  awk -F' \\| ' -v role="$1" -v name="$2" -v value="$3" -v states="$4" -v relations="$5" \
    'NR > 1 && $2 == role && $3 == name && $4 == value && $5 == states && $6 == relations {found = 1}
     END {exit !found}' "$work/table" \
    || fail "step $step: no $1 \"$2\" with value [$3], states [$4], relations [$5]"
}
# focused ROLE NAME: that object, and no other, reports the focus.
focused() {
  local all
  all=$(awk -F' \\| ' 'NR > 1 && $5 ~ /(^|,)focused(,|$)/ {print $2 " \"" $3 "\""}' "$work/table")
  [[ $all == "$1 \"$2\"" ]] || fail "step $step: focused [$all], expected [$1 \"$2\"]"
}
# in_order NAME...: these objects come in this order in the tree.
in_order() {
  local names
  names=$(awk -F' \\| ' 'NR > 1 {print $3}' "$work/table" | grep -Fx -f <(printf '%s\n' "$@"))
  [[ $names == "$(printf '%s\n' "$@")" ]] || fail "step $step: read in the order [$names]"
}

at_start() {
  row frame "Конвертация текстовых файлов в ANSI " "" "" ""
  row "combo box" "Тип файлов" "Файлы отчетов (*.prn)" "" ""
  row "list item" "Файлы отчетов (*.prn)" "" selected ""
  row "list item" "Текстовые файлы (*.*)" "" "" ""
  row "progress bar" "Ход выполнения" 0 "" "labelled by Ход выполнения процесса конвертации:"
  row label "Ход выполнения процесса конвертации:" "" "" "label for Ход выполнения"
  row "list item" "REPORT.PRN" "" "" ""
  row "check box" 'Не выводить более 1 "пробела"' "" checked ""
  focused "push button" "Выход"
  # The drive selector shows the drive of the folder, and its list has it selected.
  drive=$(awk -F' \\| ' '$2 == "combo box" && $3 == "Диск" {print $4}' "$work/table")
  [[ -n $drive ]] || fail "the drive selector has no value"
  row "list item" "$drive" "" selected ""
  # The folder list highlights the current folder, which is not focused.
  row "list item" reports "" selected ""
}
step "the main window at start" at_start

xdotool key Tab Tab Tab Tab
in_file_list() {
  row "list item" "REPORT.PRN" "" "" ""
  focused list "Файлы"
}
step "Tab into the file list" in_file_list

xdotool key Down
after_down() {
  focused "list item" "REPORT.PRN"
  row "list item" "REPORT.PRN" "" focused,selected ""
}
step "Down in the file list" after_down

rm "$work/reports/REPORT.PRN"
xdotool key Tab space
box=$(timeout 30 xdotool search --sync --onlyvisible --name '^Конвертация ASCII в ANSI$' | head -n1)
[[ -n $box ]] || fail "the error box did not appear: $(cat "$work/app.log")"
error_box() {
  row dialog "Конвертация ASCII в ANSI" "" "" ""
  row label "File not found." "" "" ""
  focused "push button" "OK"
}
step "the error box for a file that has gone" error_box
xdotool key Return

for _ in $(seq 50); do
  xdotool search --onlyvisible --name '^Конвертация ASCII в ANSI$' >/dev/null || break
  sleep 0.1
done
xdotool windowfocus --sync "$main" key Tab Tab space
dialog=$(timeout 30 xdotool search --sync --onlyvisible --name '^О программе$' | head -n1)
[[ -n $dialog ]] || fail "the About dialog did not appear: $(cat "$work/app.log")"
about_dialog() {
  row dialog "О программе" "" "" ""
  focused "push button" "OK"
  in_order "Кирилон" "Версия 1.0  от 17 февраля 1999 г." "Перекодирует текстовые" "файлы и отчёты DOS" \
           "(кодовая страница 866)" "в кодировку Windows 1251." "Значок программы" \
           "Отчёт DOS (866), перекодированный в Windows (1251)" "OK"
  # Nothing unnamed stands between the texts: the frame around the picture says nothing.
  awk -F' \\| ' 'NR > 1 && $2 == "filler" && $1 ~ /^ {10}/' "$work/table" | grep -q . \
    && fail "an unnamed object inside the About dialog's panel"
  return 0
}
step "the About dialog" about_dialog

xdotool key Return
for _ in $(seq 50); do
  xdotool search --onlyvisible --name '^О программе$' >/dev/null || break
  sleep 0.1
done
xdotool windowfocus --sync "$main" key Tab Return
wait_for_exit
echo "frame, dialogs, selectors, one focus, the bar's label and the About texts as a reader hears them; exit code 0"
