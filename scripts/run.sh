#!/usr/bin/env bash
# Sets up the machine, builds Kirilon in Release and starts it.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
"$root/scripts/build.sh" release
app="$root/build/release/bin/kirilon"
if [[ -x "$app" ]]; then
  exec "$app"
else
  echo "Built the conversion library; the application window is not part of this build yet."
fi
