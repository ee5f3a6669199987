#!/usr/bin/env bash
# Sets up the machine, then builds and runs every test three times: in Release,
# with AddressSanitizer and UndefinedBehaviorSanitizer, and with ThreadSanitizer;
# then the library and kirilon-convert cross-built for Windows, under wine.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
# Any race ThreadSanitizer finds fails its test (see the file for what Qt needs).
# QProcess forks from a process with threads only to start another program.
export TSAN_OPTIONS="suppressions=$root/tests/tsan_qt.supp halt_on_error=1 die_after_fork=0 ${TSAN_OPTIONS:-}"
for config in release sanitize thread; do
  echo "== $config =="
  "$root/scripts/build.sh" "$config"
  # The whole program on an X server goes through Qt's X11 plugin, GLib and
  # xcb, none built with ThreadSanitizer, which then reports their own locking.
  skip=()
  [[ $config == thread ]] && skip=(--label-exclude xvfb)
  ctest --test-dir "$root/build/$config" --output-on-failure -j 8 "${skip[@]}"
done
"$root/scripts/test-windows.sh"
