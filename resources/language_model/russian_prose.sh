#!/usr/bin/env bash
# Prints the text the letter-pair model is counted from: every Russian manual
# page of Debian's manpages-ru, uncompressed, in the package's own order.
# Exits with 77 when the package is not installed.
set -euo pipefail
if ! dpkg-query -W -f='${Status}' manpages-ru 2>/dev/null | grep -q "install ok installed"; then
  echo "manpages-ru is not installed (scripts/setup.sh installs it)" >&2
  exit 77
fi
dpkg-query -L manpages-ru | grep -E '^/usr/share/man/ru/.*\.gz$' | while read -r page; do
  if [[ -f $page && ! -L $page ]]; then
    zcat -- "$page"
  fi
done
