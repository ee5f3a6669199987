#!/usr/bin/env bash
# Checks the completions for bash, zsh and fish against kirilon-convert's own
# --help, and each loaded in its shell: every option of --help is in every
# file and no file has one that --help lacks; an option that takes a value
# completes the values listed below, each of which the program takes; a
# word that is no option completes to a file name.
# Usage: check_completions.sh <kirilon-convert> <folder of the three files>
set -uo pipefail
program=$1
folder=$(cd "$2" && pwd)
bash_file=$folder/kirilon-convert.bash
zsh_file=$folder/_kirilon-convert
fish_file=$folder/kirilon-convert.fish

# What each option that takes a value completes to; "" for any value (a
# pattern, a number), which no shell offers.
declare -A values=(
  [--from]="866 koi8-r 1251 iso-8859-5 mac-cyrillic ibm855 utf-8 auto"
  [--to]="cp1251 utf-8 866"
  [--eol]="lf crlf"
  [--mask]=""
  [--jobs]=""
  # a folder's name
  [--output-dir]=""
)

failures=0
fail() { echo "FAILED: $*"; failures=$((failures + 1)); }
for shell in bash zsh fish; do
  command -v "$shell" >/dev/null || { echo "FAILED: $shell is not installed (scripts/setup.sh installs it)"; exit 1; }
done
[[ -f /usr/share/bash-completion/bash_completion ]] || { echo "FAILED: bash-completion is not installed"; exit 1; }

help=$(LC_ALL=C "$program" --help)
# "  -r,--recursive   ..." and "  --to ENCODING   ...": the names, and the long
# names of the options followed by a value's name, or by their values
# themselves ("  --eol lf|crlf   ...").
help_options=$(grep -oE '^  -[^ ]+' <<<"$help" | tr -d ' ' | tr ',' '\n' | sort -u)
valued_options=$(grep -E '^  -[^ ]+ [A-Za-z]' <<<"$help" | grep -oE -- '^  --?[a-zA-Z,-]+' | grep -oE -- '--[a-z-]+' | sort -u)

# The option names a completion file declares, outside its comments.
declared_by() {
  local file=$1
  if [[ $file == *.fish ]]; then
    grep -v '^#' "$file" | grep -oE -- ' -s [a-zA-Z]\b' | sed 's/ -s /-/'
    grep -v '^#' "$file" | grep -oE -- ' -l [a-z][-a-z]*' | sed 's/ -l /--/'
  else
    grep -v '^ *#' "$file" | grep -oE -- "(^|[ '(){,|])--?[a-zA-Z][-a-zA-Z]*" | grep -oE -- '--?[a-zA-Z][-a-zA-Z]*' |
      grep -vxE -- '-[WFsSd]'   # the shells' own: compgen -W, complete -F, _arguments -s -S, _filedir -d
  fi | sort -u
}

for file in "$bash_file" "$zsh_file" "$fish_file"; do
  declared=$(declared_by "$file")
  missing=$(comm -23 <(echo "$help_options") <(echo "$declared"))
  [[ -z $missing ]] || fail "$(basename "$file") lacks options of --help: $(echo $missing)"
  extra=$(comm -13 <(echo "$help_options") <(echo "$declared"))
  [[ -z $extra ]] || fail "$(basename "$file") has options --help lacks: $(echo $extra)"
done

for option in $valued_options; do
  [[ -v values[$option] ]] ||
    fail "$option takes a value: add to check_completions.sh what it completes (\"\" for any) and to the three files"
done
for option in "${!values[@]}"; do
  grep -qx -- "$option" <<<"$valued_options" || fail "$option is listed here with values but takes none in --help"
  for value in ${values[$option]}; do
    "$program" "$option" "$value" - </dev/null >/dev/null 2>&1 || fail "the program refuses $option $value"
  done
done

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
touch "$scratch/REPORT.PRN"

# What each shell offers for the words after "kirilon-convert ", one a line, sorted.
bash_completes() {
  (cd "$scratch" && bash --norc -c '
    source /usr/share/bash-completion/bash_completion
    source "$1"
    complete -p kirilon-convert >/dev/null || exit 1
    shift
    COMP_WORDS=(kirilon-convert "$@")
    COMP_CWORD=$(($# ))
    COMP_LINE="kirilon-convert $*"
    COMP_POINT=${#COMP_LINE}
    _kirilon_convert kirilon-convert "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD-1]}"
    printf "%s\n" "${COMPREPLY[@]}"' bash "$bash_file" "$@") | sort
}
fish_completes() {
  (cd "$scratch" && fish --no-config -c 'source $argv[1]; complete -C "kirilon-convert $argv[2]"' "$fish_file" "$*") |
    cut -f1 | sort
}
# zsh completes only in an interactive shell: one under zsh/zpty, its
# completion system started in a scratch folder, with compadd recording what
# it is given.
zsh_completes() {
  local run=$scratch/zsh
  rm -rf "$run" && mkdir -p "$run" && cp "$zsh_file" "$run/"
  (cd "$scratch" && timeout 30 zsh -f -c '
    zmodload zsh/zpty
    run=$1 line=$2
    zpty shell "zsh -f -i"
    zpty -w shell "PS1=; fpath=($run \$fpath); autoload -Uz compinit; compinit -u -d $run/dump"
    zpty -w shell "compadd () { local -a hits; builtin compadd -O hits \"\$@\"; print -rl -- \$hits >>$run/offered; builtin compadd \"\$@\"; }"
    zpty -w -n shell "kirilon-convert $line"$'"'"'\t'"'"'
    for wait in {1..100}; do [[ -s $run/offered ]] && break; sleep 0.1; done
    sleep 0.2
    zpty -w -n shell $'"'"'\C-u'"'"'
    zpty -d shell' zsh "$run" "$*")
  sort -u "$run/offered" 2>/dev/null
}

for shell in bash fish zsh; do
  for option in "${!values[@]}"; do
    [[ -n ${values[$option]} ]] || continue
    offered=$("${shell}_completes" "$option" "")
    expected=$(tr ' ' '\n' <<<"${values[$option]}" | sort)
    [[ $offered == "$expected" ]] || fail "$shell completes '$option ' to '$(echo $offered)', not '${values[$option]}'"
  done
  offered=$("${shell}_completes" "--")
  for option in $(grep -- '^--' <<<"$help_options"); do
    grep -qx -- "$option" <<<"$offered" || grep -qx -- "$option=" <<<"$offered" ||
      fail "$shell does not complete '--' to $option: $(echo $offered)"
  done
  offered=$("${shell}_completes" "RE")
  grep -qx 'REPORT.PRN' <<<"$offered" || fail "$shell does not complete a file name: '$(echo $offered)'"
done

((failures == 0)) && echo "the completions of bash, zsh and fish follow --help"
exit $((failures > 0))
