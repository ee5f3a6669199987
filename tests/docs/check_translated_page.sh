#!/usr/bin/env bash
# Checks that a translated manual page follows its English one: the same
# title line (name, section, date) and the same requests in the same order
# (sections, paragraphs, tagged items, displays), so that a paragraph or an
# item added to the English page fails here until the translation has it.
# Usage: check_translated_page.sh <English page> <translated page>
set -uo pipefail
english=$1
translated=$2
requests() { grep -oE '^\.(TH|SH|SS|TP|PP|IP|RS|RE|nf|fi|br|B|BR|RB|I|IR|RI)\b' "$1"; }
title() { grep -m1 '^\.TH' "$1" | awk '{ print $2, $3, $4 }'; }

[[ $(title "$english") == "$(title "$translated")" ]] ||
  { echo "FAILED: the title lines differ: $(title "$english") / $(title "$translated")"; exit 1; }
if ! difference=$(diff <(requests "$english") <(requests "$translated")); then
  echo "FAILED: $(basename "$translated") does not follow $(basename "$english") (requests, < English):"
  echo "$difference"
  exit 1
fi
echo "$(basename "$translated") follows $(basename "$english")"
