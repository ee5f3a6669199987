#!/usr/bin/env bash
# Builds the Windows package from a cross-built tree with CPack and checks it:
# the zip's name and its one folder, the programs, the Qt libraries and
# plugins, the README, the libraries' notices (THIRD-PARTY.txt naming every
# DLL of the package, and the licence texts it refers to); that every library
# a program or a packaged library loads is either in the package or part of
# Windows (wine's system folder stands in for it); that no program or library
# carries debugging sections; and that both programs' resources hold
# MAINICON, their version and their manifest (per-monitor DPI awareness,
# Windows 10 and 11, the UTF-8 code page). Under wine, with nothing but the package's folder to find its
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
          libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll README.md THIRD-PARTY.txt
          licenses/LGPL-3.0.txt licenses/GPL-3.0.txt licenses/qt6-base-copyright.txt
          licenses/gcc-mingw-w64-copyright.txt licenses/mingw-w64-copyright.txt)
[[ -f $source_dir/LICENSE ]] && expected+=(LICENSE)
[[ -f $build/bin/kirilon-convert.exe ]] && expected+=(kirilon-convert.exe locale/ru/LC_MESSAGES/kirilon.mo)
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

# THIRD-PARTY.txt names each DLL on a line of its own, by its path in the
# package, and each licence text it refers to is there.
notices=$(tr -d '\r' <"$folder/THIRD-PARTY.txt" | sed 's/^[[:space:]]*//; s/[[:space:]]*$//')
while IFS= read -r -d '' dll; do
  name=${dll#"$folder"/}
  grep -Fxq "${name//\//\\}" <<<"$notices" || fail "THIRD-PARTY.txt does not name ${name//\//\\}"
done < <(find "$folder" -iname '*.dll' -print0)
for text in "$folder"/licenses/*; do
  grep -Fq "licenses\\$(basename "$text")" <<<"$notices" || fail "THIRD-PARTY.txt does not refer to licenses\\$(basename "$text")"
  [[ -s $text ]] || fail "licenses/$(basename "$text") is empty"
done
grep -q 'GCC RUNTIME LIBRARY EXCEPTION' "$folder/licenses/gcc-mingw-w64-copyright.txt" \
  || fail "the GCC runtime library exception's text is missing"
grep -q 'GNU LESSER GENERAL PUBLIC LICENSE' "$folder/licenses/LGPL-3.0.txt" || fail "LGPL-3.0.txt holds no LGPL"

# Shipped stripped: no debugging sections in any program or library.
while IFS= read -r -d '' binary; do
  x86_64-w64-mingw32-objdump -h "$binary" | grep -q ' \.debug_' \
    && fail "${binary#"$folder"/} carries debugging sections ($(stat -c %s "$binary") bytes)"
done < <(find "$folder" \( -iname '*.exe' -o -iname '*.dll' \) -print0)

# Each program's icon, version and manifest.
programs=(kirilon)
[[ -f $folder/kirilon-convert.exe ]] && programs+=(kirilon-convert)
for program in "${programs[@]}"; do
  resources=$(x86_64-w64-mingw32-windres -i "$folder/$program.exe" -O rc 2>&1)
  grep -q '"MAINICON" 14' <<<"$resources" || fail "$program.exe has no MAINICON icon group"
  grep -q "FILEVERSION ${version//./, }" <<<"$resources" || fail "$program.exe's version resource: $resources"
  grep -q "VALUE \"OriginalFilename\", \"$program.exe\"" <<<"$resources" \
    || fail "$program.exe's version resource names another file: $(grep OriginalFilename <<<"$resources")"
  grep -q '^1 24 /\* RT_MANIFEST \*/' <<<"$resources" || fail "$program.exe has no application manifest"
  # The manifest is stored as its text.
  for setting in '<dpiAwareness xmlns="http://schemas.microsoft.com/SMI/2016/WindowsSettings">PerMonitorV2</dpiAwareness>' \
                 '<activeCodePage xmlns="http://schemas.microsoft.com/SMI/2019/WindowsSettings">UTF-8</activeCodePage>' \
                 '<supportedOS Id="{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}"/>'; do
    grep -aFq "$setting" "$folder/$program.exe" || fail "$program.exe's manifest lacks $setting"
  done
done

size=$(stat -c %s "$package")
started=
if [[ -n $wine && -n ${WINEPREFIX:-} ]]; then
  if [[ -f $folder/kirilon-convert.exe ]]; then
    printf '\x8f\xe0\xa8\xa2\xa5\xe2\r\n' >"$work/REPORT.PRN"
    (cd "$work" && env -u WINEPATH "$wine" "$folder/kirilon-convert.exe" REPORT.PRN >convert.log 2>&1) \
      || fail "the unpacked kirilon-convert.exe failed: $(cat "$work/convert.log")"
    [[ $(od -An -tx1 <"$work/REPORT_c.PRN") == ' cf f0 e8 e2 e5 f2 0d 0a' ]] \
      || fail "the unpacked kirilon-convert.exe wrote $(od -An -tx1 <"$work/REPORT_c.PRN")"
    # It finds its Russian catalogue in its own folder.
    (cd "$work" && env -u WINEPATH LC_ALL=C.UTF-8 LANGUAGE=ru "$wine" "$folder/kirilon-convert.exe" --help \
      >help.log 2>&1) || fail "the unpacked kirilon-convert.exe --help failed: $(cat "$work/help.log")"
    grep -q '^Использование: kirilon-convert' "$work/help.log" \
      || fail "the unpacked kirilon-convert.exe does not speak Russian: $(head -3 "$work/help.log")"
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
