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
  [text]="text codepages io"
  [codepages]="codepages"
  [conversion]="conversion codepages"
  [verdict]="verdict codepages io text"
  [run]="run conversion verdict codepages io text"
  [toolkit/forms]="forms io text"
  [toolkit/controls]="controls forms io text"
  [toolkit/file_controls]="file_controls forms io text"
  [cli]="cli/modes cli/report cli/walk cli/options cli/translation run conversion verdict codepages io text"
  [cli/modes]="cli/modes cli/report cli/walk cli/options cli/translation run conversion verdict codepages io text"
  [cli/report]="cli/report cli/walk cli/options cli/translation run conversion verdict codepages io text"
  [cli/walk]="cli/walk cli/translation run conversion verdict codepages io text"
  [cli/options]="cli/options cli/translation conversion io text"
  [cli/translation]="cli/translation io"
  [ui]="forms controls file_controls run conversion verdict codepages io text"
)
groups="io text codepages conversion verdict run cli/modes cli/report cli/walk cli/options cli/translation forms controls file_controls"

bad=0
for folder in "${!allowed[@]}"; do
  while IFS=: read -r file line text; do
    name=$(sed -E 's/.*#[[:space:]]*include[[:space:]]*[<"]([^>"]+)[>"].*/\1/' <<<"$text")
    case $folder/$name in
      io/Q* | text/Q* | codepages/Q* | conversion/Q* | conversion/x86/Q* | verdict/Q* | run/Q*)
        echo "$file:$line: the library includes Qt: $name"; bad=1; continue ;;
    esac
    [[ $text == *'"'* ]] || continue
    first=${name%%/*}
    [[ $first == cli ]] && first=$(cut -d/ -f1-2 <<<"$name")   # the command's groups
    [[ $name == */* ]] || continue                      # a sibling
    [[ " $groups " == *" $first "* ]] || continue        # not one of ours
    if [[ " ${allowed[$folder]} " != *" $first "* ]]; then
      echo "$file:$line: $folder includes $name"; bad=1
    fi
  done < <(grep -rn --include='*.h' --include='*.cpp' -E '^[[:space:]]*#[[:space:]]*include' "$folder" || true)
done
exit $bad
