#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Completes command lines with data/quorvane.bash-completion as bash would and compares the
# candidates. Each row: the words so far (the last one being typed), then the expected candidates.
# Usage: bash_completion_check.sh COMPLETION_FILE
set -uo pipefail
# shellcheck source=/dev/null
source /usr/share/bash-completion/bash_completion || exit 1
# shellcheck source=/dev/null
source "$1" || exit 1
cd "$(mktemp -d)" && trap 'rm -rf "$PWD"' EXIT
touch lesson.json notes.txt figure.png photo.jpeg sweep.gif

# compopt works only while bash itself completes.
compopt() { :; }

status=0
# $1: the command line up to the cursor. It is split into words as bash splits it: at unescaped
# blanks, with '=' a word of its own.
# $2: the candidates, sorted, one space apart.
check() {
    COMP_LINE="$1"
    COMP_POINT=${#COMP_LINE}
    COMP_WORDS=()
    local word="" i c
    for ((i = 0; i < ${#COMP_LINE}; i++)); do
        c=${COMP_LINE:i:1}
        if [[ $c == '\' ]]; then
            word+=${COMP_LINE:i:2}
            ((i++))
        elif [[ $c == ' ' ]]; then
            COMP_WORDS+=("$word")
            word=""
        elif [[ $c == '=' ]]; then
            COMP_WORDS+=("$word" "=")
            word=""
        else
            word+=$c
        fi
    done
    COMP_WORDS+=("$word")
    COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
    COMPREPLY=()
    _quorvane
    local got
    got="$(printf '%s\n' "${COMPREPLY[@]}" | sort | tr '\n' ' ' | sed 's/ $//')"
    if [[ $got != "$2" ]]; then
        echo "\"$1\": got \"$got\", expected \"$2\"" >&2
        status=1
    fi
}

check 'quorvane --s' '--save-scenario --scale --set --size --sweep'
check 'quorvane --f' '--format --frames'
check 'quorvane --p' '--phase --pin --pole-map'
check 'quorvane --e' '--envelope --export-csv'
check 'quorvane --no' '--no-characteristics'
check 'quorvane --l' '--list-modes'
check 'quorvane --mode ' 'First\ Order Resonance\ \(Freq\ Response\) Second\ Order Zero\ Order first resonance second zero'
check 'quorvane --mode s' 'second'
check 'quorvane --mode S' 'Second\ Order'
check 'quorvane --mode Resonance\ (' 'Resonance\ \(Freq\ Response\)'
check 'quorvane --set ' 'K= t_max= tau= wn= y_max= zeta='
check 'quorvane --set t' 't_max= tau='
check 'quorvane --set zeta=0.' ''
# A pin takes parameters only; after --mode, --set, --pin and --sweep offer that mode's keys.
check 'quorvane --pin ' 'K= tau= wn= zeta='
check 'quorvane --pin w' 'wn='
check 'quorvane --pin zeta=0.2,' '0.2,K= 0.2,tau= 0.2,wn= 0.2,zeta='
check 'quorvane --pin zeta=0.2,w' '0.2,wn='
check 'quorvane --pin zeta=0.2,wn=4,z' '4,zeta='
check 'quorvane --mode second --set ' 'K= t_max= wn= y_max= zeta='
check 'quorvane --mode=zero --pin ' 'K='
check 'quorvane --mode Resonance\ \(Freq\ Response\) --pin K=2,' '2,K= 2,zeta='
check 'quorvane --mode first --render s.gif --sweep ' 'K= t_max= tau= y_max='
check 'quorvane --sweep zeta=0' ''
check 'quorvane --frames ' ''
check 'quorvane --format ' 'jpeg jpg pdf png svg'
check 'quorvane --render ' 'figure.png photo.jpeg sweep.gif'
check 'quorvane --open ' 'lesson.json'
check 'quorvane ' 'lesson.json'
exit $status
