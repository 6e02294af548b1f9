# Bash completion for lumgraph. The commands and their options are read from
# the tool's own --help (which starts without the drawing libraries), so they
# follow the tool that is run.

_lumgraph_help() {
    "${COMP_WORDS[0]}" "$@" --help 2>/dev/null
}

_lumgraph() {
    local cur=${COMP_WORDS[COMP_CWORD]} prev=${COMP_WORDS[COMP_CWORD-1]}
    local commands command="" word
    commands=$(_lumgraph_help | sed -n '/^Subcommands:/,$ s/^  \([a-z][a-z-]*\) .*/\1/p' | tr '\n' ' ')
    for word in "${COMP_WORDS[@]:1:COMP_CWORD-1}"; do
        if [[ " $commands " == *" $word "* ]]; then
            command=$word
            break
        fi
    done
    COMPREPLY=()
    case $prev in
        --layout | --algorithm)
            mapfile -t COMPREPLY < <(compgen -W "layered force" -- "$cur")
            return ;;
        --direction)
            mapfile -t COMPREPLY < <(compgen -W "TB LR BT RL" -- "$cur")
            return ;;
        -o | --output | --record | --replay | --trace | --snapshot)
            compopt -o filenames
            mapfile -t COMPREPLY < <(compgen -f -- "$cur")
            return ;;
        --active | --depth | --limit | --size | --click | --node-gap | --layer-gap)
            return ;;
    esac
    if [[ $cur == -* ]]; then
        local options
        options=$(_lumgraph_help $command | sed -n 's/^  \(-[^ ]*\).*/\1/p' | tr ',' ' ')
        mapfile -t COMPREPLY < <(compgen -W "$options" -- "$cur")
    elif [[ -z $command ]]; then
        mapfile -t COMPREPLY < <(compgen -W "$commands" -- "$cur")
    elif [[ $command == replay ]]; then
        # A journal, then the graph it was recorded on.
        compopt -o filenames
        mapfile -t COMPREPLY < <(compgen -f -- "$cur")
    else
        # A graph: a DOT or JSON file, a folder on the way to one, or a built-in source.
        compopt -o filenames
        local file
        while IFS= read -r file; do
            if [[ -d $file || $file == *.dot || $file == *.gv || $file == *.json ]]; then
                COMPREPLY+=("$file")
            fi
        done < <(compgen -f -- "$cur")
        mapfile -t -O "${#COMPREPLY[@]}" COMPREPLY < <(compgen -W "@sample @debian" -- "$cur")
    fi
}

complete -F _lumgraph lumgraph
