# bash completion for pacery: its commands and options, files and folders after import,
# folders after --dir and import's --remember and --forget, a file after export and --chart-png,
# nothing after --chart-from's year. Needs nothing but bash itself.

_pacery() {
  local current=${COMP_WORDS[COMP_CWORD]}
  local previous=""
  ((COMP_CWORD > 0)) && previous=${COMP_WORDS[COMP_CWORD - 1]}
  local IFS=$'\n'
  COMPREPLY=()

  case $previous in
    --dir)
      COMPREPLY=($(compgen -d -- "$current"))
      compopt -o filenames 2>/dev/null
      return 0
      ;;
    --chart-png)
      COMPREPLY=($(compgen -f -- "$current"))
      compopt -o filenames 2>/dev/null
      return 0
      ;;
    --scale)
      COMPREPLY=($(compgen -W "$(printf '%s\n' {1..16})" -- "$current"))
      return 0
      ;;
    --chart-from)
      return 0
      ;;
  esac

  # The command, the first word that is no option nor an option's value; whether "--"
  # came before the word being completed; and whether import's words are folders to remember
  # or forget.
  local command="" ended="" folders="" i word
  for ((i = 1; i < COMP_CWORD; i++)); do
    word=${COMP_WORDS[i]}
    case $word in
      --) ended=1 ;;
      --dir | --chart-png | --chart-from | --scale) ((i++)) ;;
      --remember | --forget) [[ -z $ended ]] && folders=1 ;;
      -*) ;;
      *) [[ -z $command ]] && command=$word ;;
    esac
  done

  case ${command,,} in
    import)
      if [[ -z $ended && $current == -* ]]; then
        COMPREPLY=($(compgen -W $'--dry-run\n--moving-time\n--remember\n--forget\n--sources\n--dir\n--help\n--' \
          -- "$current"))
      elif [[ -n $folders ]]; then
        COMPREPLY=($(compgen -d -- "$current"))
        compopt -o filenames 2>/dev/null
      else
        COMPREPLY=($(compgen -f -- "$current"))
        compopt -o filenames 2>/dev/null
      fi
      ;;
    export)
      if [[ -z $ended && $current == -* ]]; then
        COMPREPLY=($(compgen -W $'-\n--dir\n--help\n--' -- "$current"))
      else
        COMPREPLY=($(compgen -f -- "$current"))
        compopt -o filenames 2>/dev/null
      fi
      ;;
    "")
      if [[ -z $ended && $current == -* ]]; then
        COMPREPLY=($(compgen -W $'--dir\n--window\n--scale\n--aspect\n--km\n--miles\n--chart-png\n--chart-from\n--help\n--version\n--' \
          -- "$current"))
      else
        COMPREPLY=($(compgen -W $'import\nexport\nNEW' -- "$current"))
      fi
      ;;
  esac
  return 0
}

complete -F _pacery pacery
