#!/usr/bin/env bash
# Cross-builds the library, kirilon-convert and the window (kirilon.exe, against
# Qt for Windows that scripts/build-qt-windows.sh makes once per machine) for
# 64-bit Windows with MinGW-w64, then runs every test under wine through CTest:
# the QtTest suites on Qt's offscreen platform, kirilon.exe itself in a wine
# virtual desktop on a virtual X server, the zip package and the installer.
#   scripts/test-windows.sh            # everything, from a fresh machine on
#   scripts/test-windows.sh -R Folder  # further arguments go to ctest
# The build lands in build/windows, GoogleTest for MinGW in build/windows-deps
# (built once), wine's prefix in build/windows/wine.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$root/build/windows
deps=$root/build/windows-deps
toolchain=$root/cmake/mingw-w64-x86_64.cmake
jobs=${KIRILON_JOBS:-$(( $(nproc) < 8 ? $(nproc) : 8 ))}

"$root/scripts/setup.sh" g++-mingw-w64-x86-64-posix wine64 googletest libcli11-dev gettext dpkg-dev \
  fonts-wine fonts-liberation xvfb xauth xdotool x11-utils nsis binutils-mingw-w64-x86-64
qt=$("$root/scripts/build-qt-windows.sh")
# GNU libintl for kirilon-convert's catalogues, the same way (cached, built once).
intl=$("$root/scripts/build-libintl-windows.sh")

# GoogleTest built for MinGW from Debian's sources, and CLI11's headers, again
# only when those packages change.
deps_version=$(dpkg-query -W -f='${Version} ' googletest libcli11-dev)
if [[ $(cat "$deps/packages.version" 2>/dev/null) != "$deps_version" ]]; then
  echo "== GoogleTest and CLI11 for Windows =="
  rm -rf "$deps"
  cmake -S /usr/src/googletest -B "$deps/googletest-build" -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DCMAKE_BUILD_TYPE=Release -DBUILD_GMOCK=OFF -DCMAKE_INSTALL_PREFIX="$deps" >/dev/null
  cmake --build "$deps/googletest-build" -j "$jobs" >/dev/null
  cmake --install "$deps/googletest-build" >/dev/null
  # CLI11 is headers only; its package's own CMake files point at /usr/include,
  # which a MinGW build must not search.
  mkdir -p "$deps/include" "$deps/lib/cmake/CLI11"
  cp -r /usr/include/CLI "$deps/include/"
  cp /usr/share/cmake/CLI11/CLI11ConfigVersion.cmake "$deps/lib/cmake/CLI11/"
  cat >"$deps/lib/cmake/CLI11/CLI11Config.cmake" <<'CONFIG'
add_library(CLI11::CLI11 INTERFACE IMPORTED)
set_target_properties(CLI11::CLI11 PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${CMAKE_CURRENT_LIST_DIR}/../../../include")
CONFIG
  echo "$deps_version" >"$deps/packages.version"
fi

echo "== windows =="
# Qt's own wrapper adds Qt to the search roots and the host tools, then hands
# over to the project's toolchain file.
"$qt/bin/qt-cmake" -S "$root" -B "$build" -DQT_CHAINLOAD_TOOLCHAIN_FILE="$toolchain" \
  -DCMAKE_BUILD_TYPE=Release -DCMAKE_FIND_ROOT_PATH="$deps;$intl" >/dev/null
cmake --build "$build" -j "$jobs"

# Wine run as root ignores the read-only attribute (it keeps it as the Unix
# write bits), so the tests run as an unprivileged user, who owns the prefix
# and the build folder CTest writes into.
run_as=()
if [[ $(id -u) -eq 0 ]]; then
  run_as=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
  chown -R nobody:nogroup "$build"
fi
wine_home=$build/wine
mkdir -p "$wine_home/prefix"
[[ ${#run_as[@]} -eq 0 ]] || chown -R nobody:nogroup "$wine_home"
# The programs find Qt's and the compiler's DLLs through WINEPATH (Qt finds
# its plugins beside its own DLLs). Wine hands QT_ variables to a Windows
# program only when given as WINEQT_: QtTest is to write to the standard
# output rather than the debugger, and the offscreen platform reads its
# fonts from the prefix's font folder.
runtime_dlls=$(dirname "$(x86_64-w64-mingw32-g++-posix -print-file-name=libstdc++-6.dll)")
pthread_dll=$(dirname "$(x86_64-w64-mingw32-g++-posix -print-file-name=libwinpthread-1.dll)")
wine_env=(env -u DISPLAY -u WAYLAND_DISPLAY HOME="$wine_home" WINEPREFIX="$wine_home/prefix" WINEDEBUG=-all
          WINEDLLOVERRIDES="mscoree,mshtml=" WINEPATH="$qt/bin;$runtime_dlls;$pthread_dll"
          WINEQT_FORCE_STDERR_LOGGING=1 WINEQT_QPA_FONTDIR='C:\windows\Fonts')
as_tester() { "${run_as[@]}" "${wine_env[@]}" "$@"; }

# A server that stays up for the whole run: each program would otherwise
# start one and wait for it to go, and a pipeline through wine would hang on
# the server's inherited pipe. A server still going down from an earlier run
# would make -p a no-op, so that one is stopped and waited for first.
stop_server() {
  as_tester /usr/lib/wine/wineserver -k >/dev/null 2>&1 || true
  as_tester /usr/lib/wine/wineserver -w >/dev/null 2>&1 || true
}
stop_server
as_tester /usr/lib/wine/wineserver -p >/dev/null 2>&1
trap stop_server EXIT
# The first program of a new server starts wine's services, which takes
# seconds: wineboot does it (and makes the prefix, once) before any test runs.
as_tester /usr/lib/wine/wine64 wineboot -i >/dev/null 2>&1
# Wine hides Unix dot files unless told otherwise; Windows hides only by attribute.
as_tester /usr/lib/wine/wine64 reg add 'HKCU\Software\Wine' /v ShowDotFiles /d Y /f >/dev/null 2>&1
# Windows' own fonts, as wine has them, and Liberation Sans standing in for
# Microsoft Sans Serif, which wine lacks (it has its widths). Wine finds fonts
# only in the prefix's font folder.
fonts=$wine_home/prefix/drive_c/windows/Fonts
as_tester mkdir -p "$fonts"
as_tester cp /usr/share/wine/fonts/* /usr/share/fonts/truetype/liberation/LiberationSans-*.ttf "$fonts/"
as_tester /usr/lib/wine/wine64 reg add 'HKCU\Software\Wine\Fonts\Replacements' \
  /v 'Microsoft Sans Serif' /d 'Liberation Sans' /f >/dev/null 2>&1
# A test that hangs fails after two minutes instead of holding up the job.
as_tester ctest --test-dir "$build" --output-on-failure -j "$jobs" --timeout 120 "$@"
