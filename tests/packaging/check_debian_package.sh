#!/usr/bin/env bash
# Builds the Debian package from a built tree with CPack and checks what it
# holds: the program, the desktop entry with the application's title as its
# Name, the hicolor icon, and the package's own fields.
# Usage: check_debian_package.sh <build folder> <source folder>
set -uo pipefail
build=$1
source_dir=$2
fail() { echo "FAILED: $*"; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

(cd "$work" && cpack --config "$build/CPackConfig.cmake" -G DEB >cpack.log 2>&1) \
  || fail "cpack: $(cat "$work/cpack.log")"
package=$(find "$work" -maxdepth 1 -name '*.deb' | head -n1)
[[ -f $package ]] || fail "no package was made: $(cat "$work/cpack.log")"

contents=$(dpkg-deb -c "$package" | awk '{print $6}')
for file in ./usr/bin/kirilon ./usr/bin/kirilon-convert ./usr/share/man/man1/kirilon-convert.1.gz \
            ./usr/share/applications/kirilon.desktop \
            ./usr/share/icons/hicolor/32x32/apps/kirilon.png; do
  grep -qx "$file" <<<"$contents" || fail "$file is missing from the package: $contents"
done

[[ $(dpkg-deb -f "$package" Package) == kirilon ]] || fail "package name"
[[ $(dpkg-deb -f "$package" Version) == 1.0 ]] || fail "version $(dpkg-deb -f "$package" Version)"
grep -q "libqt6widgets6" <<<"$(dpkg-deb -f "$package" Depends)" \
  || fail "Depends does not name the Qt libraries: $(dpkg-deb -f "$package" Depends)"

dpkg-deb -x "$package" "$work/root"
entry="$work/root/usr/share/applications/kirilon.desktop"
grep -qx "Name=Конвертация ASCII в ANSI" "$entry" || fail "desktop entry Name: $(cat "$entry")"
grep -qx "Icon=kirilon" "$entry" || fail "desktop entry Icon"
grep -qx "Categories=Utility;" "$entry" || fail "desktop entry Categories"
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$entry" || fail "the desktop entry is not valid"
fi
cmp -s "$work/root/usr/share/icons/hicolor/32x32/apps/kirilon.png" \
       "$source_dir/resources/icons/mainicon.png" || fail "the installed icon is not MAINICON"
file -b "$work/root/usr/bin/kirilon" | grep -q "ELF 64-bit" || fail "the program is not an executable"
echo "$(basename "$package"): program, desktop entry and icon in place"
