#!/usr/bin/env bash
# Builds the Debian package from a built tree with CPack and checks it as a
# publisher and a user meet it: its fields and dependencies, every file it
# installs (programs, manual pages, desktop entry, icons, software-centre
# metadata, licence and changelog), and lintian and the AppStream validator
# with nothing to say.
# Usage: check_debian_package.sh <build folder> <source folder> <version> <maintainer>
#                                <programs> <manual pages> <icon sizes>
# The last three are lists separated by spaces ("kirilon", "kirilon.1", "16 32").
set -uo pipefail
build=$1
source_dir=$2
version=$3
maintainer=$4
read -ra programs <<<"$5"
read -ra man_pages <<<"$6"
read -ra icon_sizes <<<"$7"
fail() { echo "FAILED: $*"; exit 1; }

for tool in cpack dpkg-deb lintian appstreamcli desktop-file-validate readelf file; do
  command -v "$tool" >/dev/null || fail "$tool is not installed (scripts/setup.sh installs it)"
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

(cd "$work" && cpack --config "$build/CPackConfig.cmake" -G DEB >cpack.log 2>&1) \
  || fail "cpack: $(cat "$work/cpack.log")"
package=$(find "$work" -maxdepth 1 -name '*.deb' | head -n1)
[[ -f $package ]] || fail "no package was made: $(cat "$work/cpack.log")"
[[ $(basename "$package") == "kirilon_${version}_amd64.deb" ]] || fail "package file name $(basename "$package")"
field() { dpkg-deb -f "$package" "$1"; }

# The fields.
[[ $(field Package) == kirilon ]] || fail "package name $(field Package)"
[[ $(field Version) == "$version" ]] || fail "version $(field Version), the project's is $version"
[[ $(field Maintainer) == "$maintainer" ]] || fail "maintainer $(field Maintainer)"
[[ $(field Maintainer) != *@localhost* ]] || fail "the maintainer's address is on localhost"
depends=$(field Depends)
[[ $depends == *"fonts-liberation2 | fonts-liberation"* ]] \
  || fail "Depends does not name the Liberation fonts: $depends"
[[ $depends != *dejavu* ]] || fail "Depends names DejaVu: $depends"
[[ $depends == *libqt6widgets6* ]] || fail "Depends does not name the Qt libraries: $depends"
description=$(field Description)
(($(wc -l <<<"$description") >= 2)) || fail "the description has no body: $description"
long_lines=$(awk 'length > 80' <<<"$description")
[[ -z $long_lines ]] || fail "description lines over 80 characters: $long_lines"

# The files.
contents=$(dpkg-deb -c "$package" | awk '{print $6}')
expected=(./usr/share/applications/kirilon.desktop ./usr/share/metainfo/kirilon.metainfo.xml
          ./usr/share/doc/kirilon/copyright ./usr/share/doc/kirilon/changelog.gz)
for program in "${programs[@]}"; do expected+=("./usr/bin/$program"); done
for page in "${man_pages[@]}"; do
  expected+=("./usr/share/man/man${page##*.}/$page.gz" "./usr/share/man/ru/man${page##*.}/$page.gz")
done
# kirilon-convert's Russian messages and its completions for bash, zsh and fish.
expected+=(./usr/share/locale/ru/LC_MESSAGES/kirilon.mo ./usr/share/bash-completion/completions/kirilon-convert
           ./usr/share/zsh/vendor-completions/_kirilon-convert
           ./usr/share/fish/vendor_completions.d/kirilon-convert.fish)
for size in "${icon_sizes[@]}"; do expected+=("./usr/share/icons/hicolor/${size}x${size}/apps/kirilon.png"); done
for file in "${expected[@]}"; do
  grep -qx "$file" <<<"$contents" || fail "$file is missing from the package: $contents"
done

root="$work/root"
dpkg-deb -x "$package" "$root"

for program in "${programs[@]}"; do
  binary="$root/usr/bin/$program"
  file -b "$binary" | grep -q "ELF 64-bit.*pie executable.*, stripped" \
    || fail "$program is not a stripped position-independent executable: $(file -b "$binary")"
  dynamic=$(readelf -dW "$binary")
  ! grep -qE "\((RPATH|RUNPATH)\)" <<<"$dynamic" || fail "$program has a search path: $(grep PATH <<<"$dynamic")"
  grep -qE "\(FLAGS\).*BIND_NOW" <<<"$dynamic" || fail "$program does not bind its symbols at start"
  readelf -lW "$binary" | grep -q GNU_RELRO || fail "$program has no read-only relocations"
done

for page in "${man_pages[@]}"; do
  for folder in "man${page##*.}" "ru/man${page##*.}"; do
    zcat "$root/usr/share/man/$folder/$page.gz" | grep -q '^\.TH ' || fail "$folder/$page is no manual page"
  done
done
# man finds the Russian page under a Russian locale (through MANPATH: a
# folder given with -M is searched without its languages).
MANPATH="$root/usr/share/man" man -L ru -w kirilon-convert 2>/dev/null | grep -q '/ru/man1/' ||
  fail "man -L ru does not find the Russian kirilon-convert(1)"

entry="$root/usr/share/applications/kirilon.desktop"
grep -qx "Name=Конвертация ASCII в ANSI" "$entry" || fail "desktop entry Name: $(cat "$entry")"
grep -qx "Icon=kirilon" "$entry" || fail "desktop entry Icon"
grep -qx "Categories=Utility;" "$entry" || fail "desktop entry Categories"
grep -qx "Keywords=866;1251;DOS;кодировка;конвертация;" "$entry" || fail "desktop entry Keywords"
desktop-file-validate "$entry" || fail "the desktop entry is not valid"

for size in "${icon_sizes[@]}"; do
  icon="$root/usr/share/icons/hicolor/${size}x${size}/apps/kirilon.png"
  file -b "$icon" | grep -q "^PNG image data, $size x $size," || fail "the ${size} px icon: $(file -b "$icon")"
  drawn="$source_dir/resources/icons/mainicon-$size.png"
  ((size == 32)) && drawn="$source_dir/resources/icons/mainicon.png"
  cmp -s "$icon" "$drawn" || fail "the ${size} px icon is not $(basename "$drawn")"
done

# The component is named after its desktop entry and program, kirilon: a
# reverse domain name would need a domain that the project does not have.
appstream_overrides=--override=cid-desktopapp-is-not-rdns=info
metainfo="$root/usr/share/metainfo/kirilon.metainfo.xml"
appstreamcli validate --no-net "$appstream_overrides" "$metainfo" >"$work/appstream.log" 2>&1 \
  || fail "the metainfo does not validate: $(cat "$work/appstream.log")"
appstreamcli validate-tree --no-net "$appstream_overrides" "$root" >"$work/appstream.log" 2>&1 \
  || fail "the installed tree does not validate: $(cat "$work/appstream.log")"
grep -q "<release version=\"$version\"" "$metainfo" || fail "the metainfo's release is not $version"

# DEP-5, with the terms of LICENSE as its licence text.
copyright="$root/usr/share/doc/kirilon/copyright"
head -n1 "$copyright" | grep -qx "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/" \
  || fail "the copyright file is not machine-readable: $(head -n1 "$copyright")"
grep -qx "License: Expat" "$copyright" || fail "the copyright file does not name the MIT (Expat) licence"
licence_text() { awk '/^License: Expat$/ {text = ""; next} {text = text $0 "\n"} END {printf "%s", text}' "$1"; }
diff <(licence_text "$copyright" | sed 's/^ //; s/^\.$//') \
     <(sed -n '/^Permission is hereby granted/,$p' "$source_dir/LICENSE") >"$work/licence.diff" \
  || fail "the copyright file's licence text differs from LICENSE: $(cat "$work/licence.diff")"
zcat "$root/usr/share/doc/kirilon/changelog.gz" | head -n1 | grep -q "^kirilon ($version) " \
  || fail "the changelog's newest entry is not $version: $(zcat "$root/usr/share/doc/kirilon/changelog.gz" | head -n1)"
# A Debian changelog entry carries the day the package was released, which
# is no earlier than the day of the manual pages it ships.
zcat "$root/usr/share/doc/kirilon/changelog.gz" >"$work/changelog"
released=$(dpkg-parsechangelog -l "$work/changelog" -S Date 2>/dev/null)
[[ -n $released ]] || fail "the changelog does not parse"
released_day=$(date -u -d "$released" +%F)
for page in "${man_pages[@]}"; do
  page_day=$(zcat "$root/usr/share/man/man${page##*.}/$page.gz" | awk '/^\.TH / {print $3; exit}')
  [[ ! $released_day < $page_day ]] || fail "the changelog's date $released_day is before $page's $page_day"
done
# Each manual page names the other under SEE ALSO.
see_also() { zcat "$root/usr/share/man/man1/$1.gz" | sed -n '/^\.SH "\?SEE ALSO"\?/,/^\.SH/p'; }
see_also kirilon.1 | grep -q '^\.BR kirilon\\-convert (1)' || fail "kirilon(1) does not name kirilon-convert(1) under SEE ALSO"
see_also kirilon-convert.1 | grep -q '^\.BR kirilon (1)' || fail "kirilon-convert(1) does not name kirilon(1) under SEE ALSO"

# Every tag lintian knows, down to the pedantic ones (hardening flags, desktop
# keywords); an override would go in the package with a one-line reason.
lintian --info --pedantic --tag-display-limit 0 --fail-on error,warning,info,pedantic \
  "$package" >"$work/lintian.log" 2>&1
lintian_status=$?
grep -v "running with root privileges" "$work/lintian.log" >"$work/lintian.tags"
((lintian_status == 0)) && [[ ! -s $work/lintian.tags ]] || fail "lintian: $(cat "$work/lintian.log")"

echo "$(basename "$package"): fields, ${#programs[@]} program(s), ${#man_pages[@]} manual page(s)," \
     "${#icon_sizes[@]} icon sizes, metainfo, copyright and changelog in place; lintian clean"
