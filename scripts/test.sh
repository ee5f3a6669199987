#!/usr/bin/env bash
# Sets up the machine, then builds and runs every test: once in Release and
# once with AddressSanitizer and UndefinedBehaviorSanitizer, then the library
# and kirilon-convert cross-built for Windows, under wine.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
for config in release sanitize; do
  echo "== $config =="
  "$root/scripts/build.sh" "$config"
  ctest --test-dir "$root/build/$config" --output-on-failure -j "$(nproc)"
done
"$root/scripts/test-windows.sh"
