#!/usr/bin/env bash
# The letter-pair model kept in the repository is what its generator counts
# from manpages-ru today: language_model_check.sh GENERATOR PROSE_SCRIPT TABLE
# Skipped (77) when the package is not installed.
set -euo pipefail
generator=$1 prose=$2 table=$3
made=$(mktemp)
trap 'rm -f "$made"' EXIT
status=0
bash "$prose" > "$made.text" || status=$?
if ((status == 77)); then
  rm -f "$made.text"
  exit 77
fi
((status == 0))
if [[ ! -s $made.text ]]; then
  echo "manpages-ru is installed without its pages (a system that leaves out /usr/share/man?)" >&2
  rm -f "$made.text"
  exit 77
fi
"$generator" < "$made.text" > "$made"
rm -f "$made.text"
if ! cmp -s "$made" "$table"; then
  echo "verdict/russian_bigrams.inc differs from what kirilon_language_model counts now;" >&2
  echo "remake it with: cmake --build build/release --target regenerate-language-model" >&2
  diff "$table" "$made" | head -20 >&2
  exit 1
fi
echo "the model is the generator's"
