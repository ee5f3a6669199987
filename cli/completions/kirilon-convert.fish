# fish completion for kirilon-convert: its options, the values of those that
# take a fixed set, and file names. An option added to the command gets its
# line in each of the three shells' files; tests/cli/check_completions.sh
# names any that --help has and a file lacks.

complete -c kirilon-convert -s h -l help -d 'Print the help and exit'
complete -c kirilon-convert -s V -l version -d 'Print the version and exit'
complete -c kirilon-convert -s r -l recursive -d 'Convert the files under each folder'
complete -c kirilon-convert -s L -l follow -d 'With -r, follow links inside the folders too'
complete -c kirilon-convert -l mask -x -d 'File-name patterns for -r'
complete -c kirilon-convert -s k -l keep-spaces -d 'Keep every space'
complete -c kirilon-convert -s j -l jobs -x -d 'Files converted at the same time'
complete -c kirilon-convert -s q -l quiet -d 'Print failures only'
complete -c kirilon-convert -l from -x -a '866 koi8-r 1251 iso-8859-5 mac-cyrillic ibm855 utf-8 auto' -d 'The code page the files are read as'
complete -c kirilon-convert -l to -x -a 'cp1251 utf-8 866' -d 'The output encoding'
complete -c kirilon-convert -l check -d "Print each file's code page, write nothing"
complete -c kirilon-convert -l force -d 'Convert whatever the verdict'
complete -c kirilon-convert -l eol -x -a 'lf crlf' -d "The output's line ends"
complete -c kirilon-convert -l bom -d 'Start UTF-8 output with a byte-order mark'
complete -c kirilon-convert -s p -l preserve -d "Give each copy its source's times"
complete -c kirilon-convert -s o -l output-dir -x -a '(__fish_complete_directories)' -d 'Write the copies into a folder'
complete -c kirilon-convert -s i -l in-place -d 'Replace each file; a suffix attached keeps the original'
