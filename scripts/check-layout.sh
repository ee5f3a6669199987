#!/usr/bin/env bash
# Checks that includes point one way through the tree: each folder below may
# include its own files and those of the folders named after it, never one
# that stands above it. The library includes no Qt header.
#   scripts/check-layout.sh            # prints every include that climbs; exit 1 if any
set -euo pipefail
cd "$(dirname "$0")/.."

# folder: the groups its files may include, by their qualified spelling
declare -A allowed=(
  [io]="io"
  [text]="text io"
  [conversion]="conversion io text"
  [toolkit/forms]="forms io text conversion"
  [toolkit/controls]="controls forms io text conversion"
  [toolkit/file_controls]="file_controls forms io text conversion"
  [cli]="io text conversion"
  [ui]="forms controls file_controls io text conversion"
)
groups="io text conversion forms controls file_controls"

bad=0
for folder in "${!allowed[@]}"; do
  while IFS=: read -r file line text; do
    name=$(sed -E 's/.*#[[:space:]]*include[[:space:]]*[<"]([^>"]+)[>"].*/\1/' <<<"$text")
    case $folder/$name in
      io/Q* | text/Q* | conversion/Q* | conversion/x86/Q*)
        echo "$file:$line: the library includes Qt: $name"; bad=1; continue ;;
    esac
    [[ $text == *'"'* ]] || continue
    first=${name%%/*}
    [[ $name == */* ]] || continue                      # a sibling
    [[ " $groups " == *" $first "* ]] || continue        # not one of ours
    if [[ " ${allowed[$folder]} " != *" $first "* ]]; then
      echo "$file:$line: $folder includes $name"; bad=1
    fi
  done < <(grep -rn --include='*.h' --include='*.cpp' -E '^[[:space:]]*#[[:space:]]*include' "$folder" || true)
done
exit $bad
