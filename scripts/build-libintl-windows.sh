#!/usr/bin/env bash
# Builds GNU libintl for 64-bit Windows (mingw-w64, a static library) from
# Debian's own gettext source, and prints the folder it is installed in
# (include/libintl.h, lib/libintl.a), as build-qt-windows.sh does for Qt.
#
# Only the runtime's intl folder is built, without iconv: the catalogues are
# UTF-8 and kirilon-convert asks for UTF-8, so nothing is converted. The
# build is kept in the same cache as Qt's, keyed by the gettext and compiler
# versions and this script's contents; it takes about half a minute.
#   intl=$(scripts/build-libintl-windows.sh)
set -euo pipefail

jobs=${KIRILON_JOBS:-$(( $(nproc) < 8 ? $(nproc) : 8 ))}
if [[ $(id -u) -eq 0 ]]; then
  cache_root=/var/cache/kirilon
else
  cache_root=${XDG_CACHE_HOME:-$HOME/.cache}/kirilon
fi
say() { echo "build-libintl-windows: $*" >&2; }

gettext_version=$(dpkg-query -W -f='${Version}' gettext)
gcc_version=$(x86_64-w64-mingw32-gcc-posix -dumpfullversion)
script_hash=$(sha256sum "${BASH_SOURCE[0]}" | cut -c1-12)
prefix=$cache_root/libintl-${gettext_version%%-*}-mingw-gcc$gcc_version-$script_hash

if [[ -f $prefix/lib/libintl.a ]]; then
  say "reusing $prefix"
  echo "$prefix"
  exit 0
fi

work=$(mktemp -d)
trap 'rm -rf "$work" "$prefix.partial"' EXIT
cd "$work"
# apt-get source needs a deb-src entry; build-qt-windows.sh adds them when missing.
say "fetching the gettext $gettext_version source"
apt-get source -qq --download-only "gettext=$gettext_version" >&2 ||
  { say "apt-get source failed: is there a deb-src entry (scripts/build-qt-windows.sh adds one)?"; exit 1; }
# Debian's patches are for its own build (help2man, Java, other processors)
# and touch the build files, which would have automake run again: the
# upstream source as Debian ships it is built.
dpkg-source -x --skip-patches ./*.dsc source >&2
source_dir=$work/source

mkdir build && cd build
say "configuring (log: $work/build/configure.log)"
"$source_dir/gettext-runtime/configure" --host=x86_64-w64-mingw32 CC=x86_64-w64-mingw32-gcc-posix \
  --prefix="$prefix.partial" --enable-static --disable-shared --disable-nls --disable-java --disable-csharp \
  --disable-libasprintf --disable-openmp --disable-c++ --without-libiconv-prefix >configure.log 2>&1 ||
  { tail -20 configure.log >&2; exit 1; }
say "building"
make -C intl -j "$jobs" >make.log 2>&1 || { tail -20 make.log >&2; exit 1; }
# With --disable-nls the library is built for the runtime's own programs
# and not installed: it is taken as it is, under the names programs use.
mkdir -p "$prefix.partial/include" "$prefix.partial/lib"
cp intl/libgnuintl.h "$prefix.partial/include/libintl.h"
cp intl/.libs/libgnuintl.a "$prefix.partial/lib/libintl.a"
rm -rf "$prefix"
mv "$prefix.partial" "$prefix"
say "installed in $prefix"
echo "$prefix"
