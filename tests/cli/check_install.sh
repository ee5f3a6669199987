#!/usr/bin/env bash
# Installs a built tree into a fresh prefix and checks that kirilon-convert,
# its manual pages, its Russian catalogue and its completions land in their
# places and that the installed program runs, in Russian too.
# Usage: check_install.sh <build folder> <manual page source> <Russian manual page source>
set -uo pipefail
build=$1
man_source=$2
russian_man_source=$3
fail() { echo "FAILED: $*"; exit 1; }

prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT

cmake --install "$build" --prefix "$prefix" >"$prefix/install.log" 2>&1 || fail "install: $(cat "$prefix/install.log")"
program=$prefix/bin/kirilon-convert
[[ -x $program ]] || fail "bin/kirilon-convert is missing: $(cat "$prefix/install.log")"
for page in "share/man/man1/kirilon-convert.1.gz $man_source" "share/man/ru/man1/kirilon-convert.1.gz $russian_man_source"; do
  read -r installed source <<<"$page"
  [[ -f $prefix/$installed ]] || fail "$installed is missing"
  gzip -dc "$prefix/$installed" | cmp -s - "$source" || fail "the installed $installed is not the source's"
done
for file in share/locale/ru/LC_MESSAGES/kirilon.mo share/bash-completion/completions/kirilon-convert \
            share/zsh/vendor-completions/_kirilon-convert share/fish/vendor_completions.d/kirilon-convert.fish; do
  [[ -f $prefix/$file ]] || fail "$file is missing"
done
[[ $("$program" --version) == "kirilon-convert "* ]] || fail "the installed program does not run"
# The installed program finds its catalogue beside its own folder.
# (Read whole: a reader that leaves early would end the program with 141.)
russian_help=$(LC_ALL=C.UTF-8 LANGUAGE=ru "$program" --help)
grep -q '^Использование: kirilon-convert' <<<"$russian_help" ||
  fail "the installed program does not speak Russian under LANGUAGE=ru"
echo "kirilon-convert, its manual pages, catalogue and completions installed"
