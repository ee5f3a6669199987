#!/bin/sh
# Runs a test program as the unprivileged user nobody when started as root,
# whom permission bits do not stop. nobody may not reach the checkout (a clone
# below a folder of mode 0700), so the program runs from a copy in a folder of
# its own, and so does the ThreadSanitizer suppressions file it is given.
#   run_unprivileged.sh PROGRAM
set -eu
program=$1
if [ "$(id -u)" -ne 0 ]; then
  exec "$program"
fi
copy=$(mktemp -d)
trap 'rm -rf "$copy"' EXIT
chmod 755 "$copy"
cp "$program" "$copy/"
suppressions=$(printf '%s\n' "${TSAN_OPTIONS:-}" | sed -n 's/.*suppressions=\([^ :]*\).*/\1/p')
if [ -n "$suppressions" ]; then
  cp "$suppressions" "$copy/tsan.supp"
  TSAN_OPTIONS=$(printf '%s\n' "$TSAN_OPTIONS" | sed "s|suppressions=[^ :]*|suppressions=$copy/tsan.supp|")
  export TSAN_OPTIONS
fi
chmod -R a+rX "$copy"
cd "$copy"
status=0
setpriv --reuid=nobody --regid=nogroup --clear-groups "$copy/$(basename "$program")" || status=$?
exit $status
