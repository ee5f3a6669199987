#!/usr/bin/env bash
# Configures and builds one configuration: build.sh <release|sanitize|thread>
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
config=${1:-release}
case "$config" in
  release)  flags=(-DCMAKE_BUILD_TYPE=Release) ;;
  sanitize) flags=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DKIRILON_SANITIZE=ON) ;;
  thread)   flags=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DKIRILON_SANITIZE_THREAD=ON) ;;
  *) echo "unknown configuration: $config" >&2; exit 2 ;;
esac
cmake -S "$root" -B "$root/build/$config" "${flags[@]}" >/dev/null
cmake --build "$root/build/$config" -j "$(nproc)"
