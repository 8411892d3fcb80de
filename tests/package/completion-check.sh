#!/usr/bin/env bash
# Checks the bash completion of lumenor-cli where the docs check does not look:
#   completion-check.sh COMPLETION
# the ports come in number order (COM2 before COM10) and bash is asked not to sort them, and
# --port=VALUE completes as --port VALUE does, whether bash split the word at '=' or not.
set -euo pipefail
completion=$1
failures=0
fail() { echo "completion: $*" >&2; failures=$((failures + 1)); }

# The words offered and, after a line "compopt", the options asked of bash. COMP_WORDS as bash
# splits them (at '=' too) unless JOINED is set, as bash-completion's _init_completion joins them.
offered() {
    bash -c 'compopt() { echo compopt "$@"; }
             source "$1"; shift
             if [ -n "${JOINED:-}" ]; then
                 _init_completion() { words=("${COMP_WORDS[@]}") cword=$COMP_CWORD
                                      cur=${words[cword]} prev=${words[cword - 1]}; }
             fi
             COMP_WORDS=("$@"); COMP_CWORD=$(($# - 1)); _lumenor_cli
             printf "%s\n" "${COMPREPLY[@]}"' _ "$completion" lumenor-cli "$@"
}
ports() { grep -E '^(COM|/dev/)' <<<"$1" || true; }

spaced=$(offered --port "")
expected=$(printf 'COM%s\n' 1 2 3 4 5 6 7 8 9 10)
[ "$(ports "$spaced" | grep '^COM')" = "$expected" ] || fail "--port offers $(ports "$spaced" | tr '\n' ' ')"
grep -qx 'compopt -o nosort' <<<"$spaced" || fail "--port lets bash sort the ports"
[ "$(ports "$(offered --port COM1)")" = "$(printf 'COM1\nCOM10')" ] || fail "--port COM1 offers the wrong ports"

[ "$(ports "$(offered --port = "")")" = "$(ports "$spaced")" ] || fail "--port= (split) differs from --port"
[ "$(ports "$(offered --port = COM1)")" = "$(printf 'COM1\nCOM10')" ] || fail "--port=COM1 (split) offers the wrong ports"
[ "$(ports "$(JOINED=1 offered --port=)")" = "$(ports "$spaced")" ] || fail "--port= (joined) differs from --port"
[ "$(ports "$(JOINED=1 offered --port=COM1)")" = "$(printf 'COM1\nCOM10')" ] || fail "--port=COM1 (joined) offers the wrong ports"
# A value given as --port=VALUE is no command: the command after it still gets its options.
grep -qx -- --csv <<<"$(offered --port = COM1 archive --)" || fail "after --port=COM1 (split) archive has no --csv"
grep -qx -- --csv <<<"$(JOINED=1 offered --port=COM1 archive --)" || fail "after --port=COM1 (joined) archive has no --csv"

[ "$failures" -eq 0 ] && echo "completion: ports in number order, --port=VALUE as --port VALUE"
exit $((failures > 0))
