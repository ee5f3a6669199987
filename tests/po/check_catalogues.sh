#!/usr/bin/env bash
# Checks each catalogue against the template the build made: it compiles
# with msgfmt --check (its "%s" as the English has them), every message of
# the template is translated and none is fuzzy, and it holds no message the
# program no longer has.
# Usage: check_catalogues.sh <kirilon.pot> <catalogue.po>...
set -uo pipefail
template=$1
shift
fail=0
for catalogue in "$@"; do
  name=$(basename "$catalogue")
  msgfmt --check --output-file=/dev/null "$catalogue" || { echo "FAILED: msgfmt --check $name"; fail=1; }
  msgcmp "$catalogue" "$template" || { echo "FAILED: $name lacks a translation (run the update-po target)"; fail=1; }
  msgcmp --use-untranslated "$template" "$catalogue" || { echo "FAILED: $name has messages the program lost"; fail=1; }
  fuzzy=$(msgattrib --only-fuzzy --no-obsolete "$catalogue")
  [[ -z $fuzzy ]] || { echo "FAILED: $name has fuzzy translations:"; echo "$fuzzy"; fail=1; }
  obsolete=$(msgattrib --only-obsolete "$catalogue")
  [[ -z $obsolete ]] || { echo "FAILED: $name keeps obsolete messages"; fail=1; }
done
((fail == 0)) && echo "every catalogue translates the whole template"
exit $fail
