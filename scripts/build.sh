#!/usr/bin/env bash
# Configures and builds one configuration: build.sh <release|sanitize|thread>
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
config=${1:-release}
# The sanitizers' builds optimise lightly and keep line tables only: a
# failure's stack still names file and line, and the build takes about half
# the time of a full optimised one with complete debug information.
checked=(-DCMAKE_BUILD_TYPE=RelWithDebInfo "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O1 -g1 -DNDEBUG"
         "-DCMAKE_C_FLAGS_RELWITHDEBINFO=-O1 -g1 -DNDEBUG")
case "$config" in
  release)  flags=(-DCMAKE_BUILD_TYPE=Release) ;;
  sanitize) flags=("${checked[@]}" -DKIRILON_SANITIZE=ON) ;;
  thread)   flags=("${checked[@]}" -DKIRILON_SANITIZE_THREAD=ON) ;;
  *) echo "unknown configuration: $config" >&2; exit 2 ;;
esac
cmake -S "$root" -B "$root/build/$config" "${flags[@]}" >/dev/null
cmake --build "$root/build/$config" -j "$(nproc)"
