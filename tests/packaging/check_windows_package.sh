#!/usr/bin/env bash
# Builds the Windows package from a cross-built tree with CPack and checks it:
# the zip's name and its one folder, the programs, the Qt libraries and
# plugins, the README; that every library a program or a packaged library
# loads is either in the package or part of Windows (wine's system folder
# stands in for it); and that kirilon.exe's resources hold MAINICON and the
# version. Under wine, with nothing but the package's folder to find its
# libraries in, the unpacked kirilon-convert.exe converts a file, and the
# unpacked kirilon.exe opens its main window on a virtual X server and ends
# with code 0 when its Exit button is pressed (Enter, as it has the focus).
# Usage: check_windows_package.sh <build folder> <source folder> <version> [wine]
set -uo pipefail
build=$1
source_dir=$2
version=$3
wine=${4:-}
source "$source_dir/tests/ui/xvfb_session.sh"
source "$source_dir/tests/ui/wine_desktop.sh"

(cd "$work" && cpack --config "$build/CPackConfig.cmake" -G ZIP >cpack.log 2>&1) \
  || fail "cpack: $(cat "$work/cpack.log")"
name=kirilon-$version-windows-x86_64
package=$work/$name.zip
[[ -f $package ]] || fail "no $name.zip was made: $(ls "$work") $(cat "$work/cpack.log")"

mkdir "$work/unpacked"
(cd "$work/unpacked" && cmake -E tar xf "$package") || fail "the zip cannot be unpacked"
top=$(ls "$work/unpacked")
[[ $top == "$name" ]] || fail "the zip holds [$top], expected the one folder $name"
folder=$work/unpacked/$name

expected=(kirilon.exe Qt6Core.dll Qt6Gui.dll Qt6Widgets.dll platforms/qwindows.dll
          styles/qwindowsvistastyle.dll imageformats/qico.dll
          libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll README.md)
[[ -f $source_dir/LICENSE ]] && expected+=(LICENSE)
[[ -f $build/bin/kirilon-convert.exe ]] && expected+=(kirilon-convert.exe)
for file in "${expected[@]}"; do
  [[ -f $folder/$file ]] || fail "$file is missing from the package: $(cd "$folder" && find . -type f)"
done

# Every DLL that a packaged program or library imports must be beside it or
# be one of Windows' own, as wine's system folder has them; the api-ms-win-*
# names are API sets that Windows' loader maps onto its own DLLs.
system32=${WINEPREFIX:-/nonexistent}/drive_c/windows/system32
if [[ -d $system32 ]]; then
  while IFS= read -r -d '' binary; do
    for dll in $(x86_64-w64-mingw32-objdump -p "$binary" | awk '/DLL Name:/ {print $3}'); do
      [[ ${dll,,} == api-ms-win-* ]] && continue
      [[ -n $(find "$folder" "$system32" -maxdepth 1 -iname "$dll" | head -n1) ]] \
        || fail "${binary#"$folder"/} needs $dll, which neither the package nor Windows has"
    done
  done < <(find "$folder" \( -iname '*.exe' -o -iname '*.dll' \) -print0)
else
  echo "no wine prefix: the libraries the programs load are not checked"
fi

resources=$(x86_64-w64-mingw32-windres -i "$folder/kirilon.exe" -O rc 2>&1)
grep -q '"MAINICON" 14' <<<"$resources" || fail "kirilon.exe has no MAINICON icon group"
grep -q "FILEVERSION ${version//./, }" <<<"$resources" || fail "kirilon.exe's version resource: $resources"

size=$(stat -c %s "$package")
started=
if [[ -n $wine && -n ${WINEPREFIX:-} ]]; then
  if [[ -f $folder/kirilon-convert.exe ]]; then
    printf '\x8f\xe0\xa8\xa2\xa5\xe2\r\n' >"$work/REPORT.PRN"
    (cd "$work" && env -u WINEPATH "$wine" "$folder/kirilon-convert.exe" REPORT.PRN >convert.log 2>&1) \
      || fail "the unpacked kirilon-convert.exe failed: $(cat "$work/convert.log")"
    [[ $(od -An -tx1 <"$work/REPORT_c.PRN") == ' cf f0 e8 e2 e5 f2 0d 0a' ]] \
      || fail "the unpacked kirilon-convert.exe wrote $(od -An -tx1 <"$work/REPORT_c.PRN")"
  fi
  start_xvfb
  start_wine_desktop "$wine" kirilon-package
  (cd "$work" && exec env -u WINEPATH "$wine" "$folder/kirilon.exe") >"$work/app.log" 2>&1 &
  app_pid=$!
  wait_for_window 'Конвертация текстовых файлов в ANSI ' 600 >/dev/null \
    || fail "the unpacked kirilon.exe showed no main window: $(cat "$work/app.log")"
  sleep 1
  xdotool key Return
  wait_for_exit
  stop_wine_desktop
  started="; the unpacked programs run"
fi
echo "$name.zip: $size bytes, $(cd "$folder" && find . -type f | wc -l) files$started"
