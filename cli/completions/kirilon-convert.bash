# bash completion for kirilon-convert: its options, the values of those that
# take a fixed set, and file names. An option added to the command gets its
# line in each of the three shells' files; tests/cli/check_completions.sh
# names any that --help has and a file lacks.

_kirilon_convert()
{
    local cur prev words cword
    _init_completion || return

    case $prev in
        --from)
            COMPREPLY=($(compgen -W '866 koi8-r 1251 iso-8859-5 mac-cyrillic ibm855 utf-8 auto' -- "$cur"))
            return
            ;;
        --to)
            COMPREPLY=($(compgen -W 'cp1251 utf-8 866' -- "$cur"))
            return
            ;;
        --eol)
            COMPREPLY=($(compgen -W 'lf crlf' -- "$cur"))
            return
            ;;
        --mask | -j | --jobs)
            # a pattern or a number: nothing to offer
            return
            ;;
        -o | --output-dir)
            _filedir -d
            return
            ;;
    esac

    if [[ $cur == -* ]]; then
        COMPREPLY=($(compgen -W '-h --help -r --recursive -L --follow --mask -k --keep-spaces -j --jobs -q --quiet
                                --from --to --check --force --eol --bom -p --preserve -V --version
                                -o --output-dir -i --in-place' -- "$cur"))
        return
    fi
    _filedir
} &&
    complete -F _kirilon_convert kirilon-convert
