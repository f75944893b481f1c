# Bash completion of quorvant-cli: the subcommands, and the options each one
# lists in its --help, so the completion never falls behind the program.
_quorvant_cli() {
  local cur=${COMP_WORDS[COMP_CWORD]}
  if [ "$COMP_CWORD" -eq 1 ]; then
    local commands
    commands=$(quorvant-cli --help 2>/dev/null | sed -n '/^Commands:/,/^$/s/^  \([a-z]*\) .*/\1/p')
    COMPREPLY=($(compgen -W "$commands --help --version" -- "$cur"))
    return
  fi
  local values=
  case ${COMP_WORDS[COMP_CWORD-1]} in
    --charset) values="default control none fasta" ;;
    --names) values="file path header id" ;;
    --format) [ "${COMP_WORDS[1]}" = tree ] && values="matrix phylip" || values="table phylip lsmat json" ;;
    --matrix) values="D d s" ;;
    --method) values="upgma wpgma nj" ;;
    --image-format) values="png bmp svg" ;;
    --phylip-names) values="relaxed strict" ;;
    --engine) values="fast reference" ;;
  esac
  if [ -n "$values" ]; then
    COMPREPLY=($(compgen -W "$values" -- "$cur"))
    return
  fi
  if [[ $cur == -* ]]; then
    local options
    options=$(quorvant-cli "${COMP_WORDS[1]}" --help 2>/dev/null | grep -o -- '--[a-z][a-z-]*' | sort -u)
    COMPREPLY=($(compgen -W "$options --version" -- "$cur"))
    return
  fi
  COMPREPLY=($(compgen -f -- "$cur"))
  compopt -o filenames 2>/dev/null
}
complete -F _quorvant_cli quorvant-cli
