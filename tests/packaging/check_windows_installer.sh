#!/usr/bin/env bash
# Builds the Windows installer (the build's `installer` target) and tries it
# as an administrator would, in a wine prefix of its own (a machine nothing
# was installed on): /S installs every file of the package into
# Program Files\Kirilon, the Start-menu shortcut «Конвертация ASCII в ANSI»
# that starts kirilon.exe in the user's Documents, the "Apps & features"
# entry and the folder on the system PATH, the same into another folder
# with /D=C:\Программы\Kirilon, where a second /S install replaces the
# first in place; kirilon.exe started from the shortcut, with no library
# path, maps its main window and ends with Enter; the uninstaller with /S
# takes away every file, the folder, the shortcut, the entry and the PATH
# entry, and the PATH is as it was.
# Usage: check_windows_installer.sh <build folder> <source folder> <version> <wine>
set -uo pipefail
build=$1
source_dir=$2
version=$3
wine=${4:-}
source "$source_dir/tests/ui/xvfb_session.sh"
source "$source_dir/tests/ui/wine_desktop.sh"
[[ -n $wine ]] || skip "no wine to run the installer in"

cmake --build "$build" --target installer >"$work/installer.log" 2>&1 \
  || fail "the installer was not made: $(tail -n 30 "$work/installer.log")"
setup=$build/kirilon-$version-windows-x86_64-setup.exe
[[ -f $setup ]] || fail "no $(basename "$setup") was made: $(tail -n 30 "$work/installer.log")"
stage=$build/installer/stage

# A machine of its own: a new prefix and its own wine server, ended on exit.
export WINEPREFIX=$work/prefix
export WINEDLLOVERRIDES="${WINEDLLOVERRIDES:+$WINEDLLOVERRIDES;}winemenubuilder.exe=d"
unset WINEPATH
# Arguments and names with Cyrillic letters pass to wine as UTF-8.
export LC_ALL=C.UTF-8
stop_prefix() { /usr/lib/wine/wineserver -k >/dev/null 2>&1; cleanup; }
trap stop_prefix EXIT
# The prefix's desktop draws on the X server it first saw: it comes up first.
start_xvfb
"$wine" wineboot -i >"$work/wineboot.log" 2>&1 || fail "no wine prefix could be made: $(cat "$work/wineboot.log")"
drive_c=$WINEPREFIX/drive_c
shortcut="$drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/Конвертация ASCII в ANSI.lnk"
uninstall_key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Kirilon'
environment_key='HKLM\SYSTEM\CurrentControlSet\Control\Session Manager\Environment'

# reg_export KEY FILE: the key as reg export writes it. Now and then, on a
# busy machine, wine fails to start a program at all; an export only reads,
# so it is tried three times before it counts as failed (what reg said last
# is in $work/reg.log).
reg_export() {
  local attempt
  for attempt in 1 2 3; do
    "$wine" reg export "$1" "$2" /y >"$work/reg.log" 2>&1 && return 0
    sleep 1
  done
  return 1
}

# The system PATH, from a registry export (reg query prints it in the
# console's code page, which has no Cyrillic): a REG_EXPAND_SZ is written as
# hex(2), its UTF-16 bytes.
system_path() {
  reg_export "$environment_key" "$work/environment.reg" || return 1
  iconv -f UTF-16 -t UTF-8 "$work/environment.reg" | tr -d '\r' \
    | awk '/^"[Pp][Aa][Tt][Hh]"=hex\(2\):/ {on = 1; sub(/^"[^"]*"=hex\(2\):/, "")} on {line = $0; more = sub(/\\$/, "", line);
           gsub(/[ ,]/, "", line); printf "%s", line; if (!more) exit}' \
    | perl -ne 'print pack "H*", $_' | iconv -f UTF-16LE -t UTF-8 | tr -d '\0'
}
# registry_value NAME: a value of the uninstall entry, as reg export writes it.
registry_value() {
  reg_export "$uninstall_key" "$work/entry.reg" || return 1
  iconv -f UTF-16 -t UTF-8 "$work/entry.reg" | tr -d '\r' | grep "^\"$1\"=" | cut -d= -f2-
}

# check_installed FOLDER WINDOWS_FOLDER: everything of one installed copy.
check_installed() {
  local folder=$1 windows_folder=$2 file
  while IFS= read -r -d '' file; do
    file=${file#"$stage"/}
    cmp -s "$stage/$file" "$folder/$file" || fail "$file is not installed as packaged in $windows_folder"
  done < <(find "$stage" -type f -print0)
  [[ -f $folder/uninstall.exe ]] || fail "no uninstaller in $windows_folder"
  local extra
  extra=$(cd "$folder" && find . -type f ! -name uninstall.exe | sed 's|^\./||' | while read -r f; do [[ -f $stage/$f ]] || echo "$f"; done)
  [[ -z $extra ]] || fail "$windows_folder holds files the package has not: $extra"

  [[ -f $shortcut ]] || fail "no Start-menu shortcut: $(ls "$(dirname "$shortcut")")"
  # The link holds its target in the ANSI code page, and each folder of the
  # way in UTF-16 too, where Cyrillic letters make no zero bytes.
  if [[ $windows_folder == *[![:ascii:]]* ]]; then
    local folder_name=${windows_folder#C:\\}
    folder_name=${folder_name%%\\*}
    LC_ALL=C grep -aFq "$(printf '%s' "$folder_name" | iconv -f UTF-8 -t UTF-16LE)" "$shortcut" \
      || fail "the shortcut does not lead through $folder_name"
  else
    strings -a "$shortcut" | grep -Fxq "$windows_folder\\kirilon.exe" \
      || fail "the shortcut does not point at $windows_folder\\kirilon.exe: $(strings -a "$shortcut")"
  fi
  strings -a -el "$shortcut" | grep -Fxq '%USERPROFILE%\Documents' \
    || fail "the shortcut does not start in the user's Documents: $(strings -a -el "$shortcut")"

  local escaped=${windows_folder//\\/\\\\}
  local -A expected=(
    [DisplayName]='"Кирилон"' [DisplayVersion]="\"$version\"" [Publisher]='"Kirilon"'
    [InstallLocation]="\"$escaped\""
    [DisplayIcon]="\"\\\"$escaped\\\\kirilon.exe\\\",0\""
    [UninstallString]="\"\\\"$escaped\\\\uninstall.exe\\\"\""
    [QuietUninstallString]="\"\\\"$escaped\\\\uninstall.exe\\\" /S\"")
  local name value
  for name in "${!expected[@]}"; do
    value=$(registry_value "$name") || fail "no \"Apps & features\" entry: $(cat "$work/reg.log")"
    [[ $value == "${expected[$name]}" ]] || fail "the entry's $name is [$value], expected [${expected[$name]}]"
  done
  value=$(registry_value EstimatedSize)
  [[ $value == dword:* && $((16#${value#dword:})) -gt 1000 ]] || fail "the entry's EstimatedSize is [$value]"

  local path_now
  path_now=$(system_path)
  [[ $path_now == "$path_before;$windows_folder" ]] \
    || fail "the system PATH is [$path_now], expected [$path_before;$windows_folder]"
}

path_before=$(system_path)
[[ -n $path_before ]] || fail "the new prefix has no system PATH"

# uninstall WINDOWS_FOLDER FOLDER: the silent uninstall leaves nothing of it.
# The uninstaller copies itself away and returns at once: its copy is waited for.
uninstall() {
  local windows_folder=$1 folder=$2
  "$wine" "$windows_folder\uninstall.exe" /S >"$work/uninstall.log" 2>&1 \
    || fail "the silent uninstall failed: $(cat "$work/uninstall.log")"
  for _ in $(seq 300); do
    [[ -e $folder ]] || break
    sleep 0.1
  done
  [[ ! -e $folder ]] || fail "the uninstaller left $(cd "$folder" && find . | tr '\n' ' ')"
  [[ ! -e $shortcut ]] || fail "the uninstaller left the shortcut"
  "$wine" reg query "$uninstall_key" >/dev/null 2>&1 && fail "the uninstaller left the \"Apps & features\" entry"
  [[ $(system_path) == "$path_before" ]] || fail "the uninstaller left the system PATH as [$(system_path)]"
}

# Into a folder of another name (/D), then again without /D: the second
# install replaces the first in its place.
"$wine" "$setup" /S '/D=C:\Программы\Kirilon' >"$work/setup.log" 2>&1 \
  || fail "the silent install into another folder failed: $(cat "$work/setup.log")"
check_installed "$drive_c/Программы/Kirilon" 'C:\Программы\Kirilon'
"$wine" "$setup" /S >"$work/setup.log" 2>&1 || fail "the second silent install failed: $(cat "$work/setup.log")"
[[ ! -e "$drive_c/Program Files/Kirilon" ]] || fail "the second install did not go where the first one is"
check_installed "$drive_c/Программы/Kirilon" 'C:\Программы\Kirilon'
uninstall 'C:\Программы\Kirilon' "$drive_c/Программы/Kirilon"

# Where it goes by default.
"$wine" "$setup" /S >"$work/setup.log" 2>&1 || fail "the silent install failed: $(cat "$work/setup.log")"
check_installed "$drive_c/Program Files/Kirilon" 'C:\Program Files\Kirilon'

# Started as a user starts it, from the Start menu, with nothing but its
# folder. (Wine's shell cannot start a link whose target has letters outside
# the ANSI code page, such as one into the Cyrillic folder; Windows can.)
"$wine" start 'C:\ProgramData\Microsoft\Windows\Start Menu\Programs\Конвертация ASCII в ANSI.lnk' \
  >"$work/app.log" 2>&1 || fail "the shortcut cannot be started: $(cat "$work/app.log")"
caption='Конвертация текстовых файлов в ANSI '
main=$(wait_for_window "$caption" 600) || fail "the installed kirilon.exe showed no main window: $(cat "$work/app.log")"
sleep 1
# Exit has the focus: Enter ends the program.
xdotool windowfocus --sync "$main" key Return
wait_for_window_gone "$caption" || fail "the installed kirilon.exe did not end on Exit"

uninstall 'C:\Program Files\Kirilon' "$drive_c/Program Files/Kirilon"

echo "$(basename "$setup"): $(stat -c %s "$setup") bytes; installed (into two folders), replaced in place," \
     "started from its shortcut and uninstalled silently"
