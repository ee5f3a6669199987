#!/usr/bin/env bash
# Installs a built tree into a fresh prefix and checks that kirilon-convert
# and its manual page land in their places and that the installed program runs.
# Usage: check_install.sh <build folder> <manual page source>
set -uo pipefail
build=$1
man_source=$2
fail() { echo "FAILED: $*"; exit 1; }

prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT

cmake --install "$build" --prefix "$prefix" >"$prefix/install.log" 2>&1 || fail "install: $(cat "$prefix/install.log")"
program=$prefix/bin/kirilon-convert
page=$prefix/share/man/man1/kirilon-convert.1.gz
[[ -x $program ]] || fail "bin/kirilon-convert is missing: $(cat "$prefix/install.log")"
[[ -f $page ]] || fail "share/man/man1/kirilon-convert.1.gz is missing"
gzip -dc "$page" | cmp -s - "$man_source" || fail "the installed manual page is not the source's"
[[ $("$program" --version) == "kirilon-convert "* ]] || fail "the installed program does not run"
echo "kirilon-convert and its manual page installed"
