#!/usr/bin/env bash
# Builds Qt 6 for 64-bit Windows (mingw-w64) from Debian's own qt6-base source,
# with only what Kirilon needs, and prints the folder it is installed in.
#
# The build is kept in a cache folder outside the work tree, keyed by the Qt
# and compiler versions and by this script's own contents, so only the first
# run on a machine pays for it. Progress goes to stderr; stdout gets the
# installed prefix alone, for callers to capture:
#   qt=$(scripts/build-qt-windows.sh)
set -euo pipefail

jobs=${KIRILON_JOBS:-$(( $(nproc) < 8 ? $(nproc) : 8 ))}
# Root's cache is the system's, so that the unprivileged user who runs the
# tests under wine can read it too.
if [[ $(id -u) -eq 0 ]]; then
  cache_root=/var/cache/kirilon
else
  cache_root=${XDG_CACHE_HOME:-$HOME/.cache}/kirilon
fi
say() { echo "build-qt-windows: $*" >&2; }

sudo_cmd=()
if [[ $(id -u) -ne 0 ]]; then sudo_cmd=(sudo); fi

install_missing() {
  local missing=() p
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  if ((${#missing[@]})); then
    say "installing ${missing[*]}"
    "${sudo_cmd[@]}" apt-get update -qq
    DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends \
      "${missing[@]}" >&2
  fi
}

# The host tools (moc, uic, rcc) come from Debian's own Qt of the same version.
install_missing g++-mingw-w64-x86-64-posix qt6-base-dev-tools cmake ninja-build dpkg-dev

qt_version=$(dpkg-query -W -f='${Version}' qt6-base-dev-tools)
qt_upstream=${qt_version%%+*}
gcc_version=$(x86_64-w64-mingw32-g++-posix -dumpfullversion)
script_hash=$(sha256sum "${BASH_SOURCE[0]}" | cut -c1-12)
prefix=$cache_root/qt-$qt_upstream-mingw-gcc$gcc_version-$script_hash

if [[ -f $prefix/bin/qt-cmake ]]; then
  say "reusing $prefix"
  echo "$prefix"
  exit 0
fi

# apt-get source needs a deb-src entry. Without one, add entries that mirror the
# Debian deb entries apt already uses (same archive, suites and components).
add_deb_src_entries() {
  local codename list=/etc/apt/sources.list.d/kirilon-deb-src.sources
  local legacy=/etc/apt/sources.list.d/kirilon-deb-src.list
  codename=$(. /etc/os-release && echo "$VERSION_CODENAME")
  local tmp
  tmp=$(mktemp)
  # deb822 stanzas whose suites are this release's (bookworm, bookworm-updates, ...).
  for f in /etc/apt/sources.list.d/*.sources; do
    [[ -e $f ]] || continue
    awk -v codename="$codename" '
      BEGIN { RS = ""; ORS = "\n\n" }
      {
        n = split($0, lines, "\n"); types = ""; suites = ""
        for (i = 1; i <= n; i++) {
          if (lines[i] ~ /^Types:/) types = lines[i]
          if (lines[i] ~ /^Suites:/) suites = lines[i]
        }
        if (types !~ /[ \t]deb([ \t]|$)/) next
        m = split(suites, words, /[ \t]+/); ours = 0
        for (i = 2; i <= m; i++) if (words[i] ~ ("^" codename "(-|$)")) ours = 1
        if (!ours) next
        out = ""
        for (i = 1; i <= n; i++) {
          line = lines[i]
          if (line ~ /^#/) continue
          if (line ~ /^Types:/) line = "Types: deb-src"
          out = out line "\n"
        }
        printf "%s\n", out
      }' "$f" >>"$tmp"
  done
  if [[ -s $tmp ]]; then
    "${sudo_cmd[@]}" install -m 644 "$tmp" "$list"
  fi
  # One-line entries in sources.list and *.list.
  : >"$tmp"
  for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [[ -e $f && $f != "$legacy" ]] || continue
    awk -v codename="$codename" '
      $1 == "deb" {
        i = 2; if ($i ~ /^\[/) { while ($i !~ /\]$/) i++; i++ }
        if ($(i + 1) ~ ("^" codename "(-|$)")) { $1 = "deb-src"; print }
      }' "$f" >>"$tmp"
  done
  if [[ -s $tmp ]]; then
    "${sudo_cmd[@]}" install -m 644 "$tmp" "$legacy"
  fi
  rm -f "$tmp"
  "${sudo_cmd[@]}" apt-get update -qq
}

work=$(mktemp -d)
trap 'rm -rf "$work" "$prefix.partial"' EXIT
cd "$work"

if ! apt-get source --print-uris "qt6-base=$qt_version" 2>/dev/null | grep -q "\.dsc"; then
  say "no deb-src entry for qt6-base; adding one beside apt's deb entries"
  add_deb_src_entries
fi
say "fetching the qt6-base $qt_version source"
apt-get source -qq "qt6-base=$qt_version" >&2
source_dir=$(find "$work" -maxdepth 1 -type d -name 'qt6-base-*' | head -n1)

# Only Core, Gui, Widgets, the windows and offscreen platform plugins and
# testlib are needed. Debian's repacked source drops the wintab headers, so
# tablet events are off; Direct2D and DirectWrite 3 go off together or
# qwindows.dll fails to link; a Debian patch switches androiddeployqt on.
# The offscreen plugin draws text through FreeType, so the bundled one is built.
mingw_root=/usr/x86_64-w64-mingw32
say "configuring (log: $work/configure.log)"
if ! cmake -S "$source_dir" -B "$work/build" -G Ninja \
  -DCMAKE_SYSTEM_NAME=Windows \
  -DCMAKE_SYSTEM_PROCESSOR=x86_64 \
  -DCMAKE_C_COMPILER=x86_64-w64-mingw32-gcc-posix \
  -DCMAKE_CXX_COMPILER=x86_64-w64-mingw32-g++-posix \
  -DCMAKE_RC_COMPILER=x86_64-w64-mingw32-windres \
  -DCMAKE_FIND_ROOT_PATH="$mingw_root" \
  -DCMAKE_FIND_ROOT_PATH_MODE_PROGRAM=NEVER \
  -DCMAKE_FIND_ROOT_PATH_MODE_LIBRARY=ONLY \
  -DCMAKE_FIND_ROOT_PATH_MODE_INCLUDE=ONLY \
  -DCMAKE_FIND_ROOT_PATH_MODE_PACKAGE=ONLY \
  -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_INSTALL_PREFIX="$prefix" \
  -DBUILD_SHARED_LIBS=ON \
  -DQT_HOST_PATH=/usr \
  -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
  -DQT_BUILD_EXAMPLES=OFF \
  -DQT_BUILD_TESTS=OFF \
  -DFEATURE_tabletevent=OFF \
  -DFEATURE_direct2d=OFF \
  -DFEATURE_directwrite3=OFF \
  -DFEATURE_androiddeployqt=OFF \
  -DFEATURE_opengl=OFF \
  -DINPUT_opengl=no \
  -DFEATURE_vulkan=OFF \
  -DFEATURE_sql=OFF \
  -DFEATURE_network=OFF \
  -DFEATURE_dbus=OFF \
  -DFEATURE_xml=OFF \
  -DFEATURE_printsupport=OFF \
  -DFEATURE_concurrent=OFF \
  -DFEATURE_icu=OFF \
  -DFEATURE_glib=OFF \
  -DFEATURE_freetype=ON \
  -DFEATURE_system_freetype=OFF \
  -DFEATURE_fontconfig=OFF \
  -DFEATURE_system_zlib=OFF \
  -DFEATURE_system_pcre2=OFF \
  -DFEATURE_system_png=OFF \
  -DFEATURE_system_jpeg=OFF \
  -DFEATURE_system_harfbuzz=OFF \
  -DFEATURE_system_doubleconversion=OFF \
  >"$work/configure.log" 2>&1; then
  tail -n 60 "$work/configure.log" >&2
  exit 1
fi

say "building with $jobs jobs (log: $work/build.log)"
if ! cmake --build "$work/build" --parallel "$jobs" >"$work/build.log" 2>&1; then
  grep -B2 -A20 -m3 'FAILED:' "$work/build.log" >&2 || tail -n 60 "$work/build.log" >&2
  exit 1
fi

# Install beside the final folder, then move it in place, so an interrupted
# run never leaves a half-installed Qt that a later run would take as done.
# The libraries are stripped: the package ships them as they are.
rm -rf "$prefix.partial"
cmake --install "$work/build" --prefix "$prefix.partial" --strip >"$work/install.log" 2>&1 ||
  { tail -n 30 "$work/install.log" >&2; exit 1; }
mv "$prefix.partial" "$prefix"
[[ -f $prefix/bin/qt-cmake ]] || { say "install produced no qt-cmake"; exit 1; }
say "installed $prefix"
echo "$prefix"
