#!/usr/bin/env bash
# Checks one installed program against its documentation:
#   program-docs-check.sh PROGRAM MAN_PAGE VERSION [BASH_COMPLETION]
# PROGRAM --version prints "NAME VERSION"; every option, command and subcommand that PROGRAM
# --help lists is in the man page (a command or subcommand as the tag of a list item, an option
# anywhere), and in the completion when one is given; the page renders without a warning.
# MAN_PAGE may be gzipped, as installed. --help is asked without a display.
set -euo pipefail
program=$1 page=$2 version=$3 completion=${4:-}
name=$(basename "$program")
failures=0
fail() { echo "$name: $*" >&2; failures=$((failures + 1)); }

got=$("$program" --version) || fail "--version failed"
[ "$got" = "$name $version" ] || fail "--version printed '$got', expected '$name $version'"

help=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$program" --help 2>&1) || fail "--help failed"
# Options anywhere in the help; commands on the lines after "Commands", two blanks in (a
# subcommand four, after its command's name).
mapfile -t options < <(grep -oE -- '--[a-z][a-z0-9-]*(=[a-z]+)?' <<<"$help" | sort -u)
mapfile -t commands < <(sed -n '/^Commands/,$p' <<<"$help" | sed -nE 's/^  ([a-z][a-z0-9-]*).*/\1/p')
mapfile -t subcommands < <(sed -n '/^Commands/,$p' <<<"$help" | sed -nE 's/^    ([a-z][a-z0-9-]*) ([a-z][a-z0-9-]*).*/\1 \2/p')
[ ${#options[@]} -gt 0 ] || fail "--help lists no option"

# The page's text without font changes, escapes, request names and quotes; the list items' tags.
source_text() { if [[ $page == *.gz ]]; then zcat "$page"; else cat "$page"; fi; }
text=$(source_text | sed -E -e 's/\\f(\(..|\[[A-Z]*\]|[BIRP])//g' -e 's/\\-/-/g' -e 's/\\[&c]//g' \
    -e 's/\\\(..//g' -e 's/^\.[A-Z]{1,2}( |$)//' -e 's/"//g' -e 's/  +/ /g')
tags=$(source_text | awk 'tag { print; tag = 0 } /^\.TP/ { tag = 1 }' | sed -E -e 's/\\f(\(..|[BIRP])//g' \
    -e 's/\\-/-/g' -e 's/\\[&c]//g' -e 's/^\.[A-Z]{1,2}( |$)//' -e 's/"//g' -e 's/  +/ /g')
has_word() { grep -qE -- "(^|[^a-zA-Z0-9-])$1([^a-z0-9=-]|\$)" <<<"$2"; }

for o in "${options[@]}"; do has_word "$o" "$text" || fail "the man page lacks the option $o"; done
for c in "${commands[@]}" "${subcommands[@]}"; do
    has_word "$c" "$tags" || fail "the man page has no item for the command '$c'"
done

if [ -n "$completion" ]; then
    # Offered words for a command line whose last word is being completed.
    offered() {
        bash -c 'source "$1"; shift; COMP_WORDS=("$@"); COMP_CWORD=$(($# - 1)); _lumenor_cli
                 printf "%s\n" "${COMPREPLY[@]}"' _ "$completion" "$name" "$@"
    }
    has_line() { grep -qxF -- "$1" <<<"$2"; }
    first=$(offered "")
    for c in "${commands[@]}"; do has_line "$c" "$first" || fail "the completion does not offer the command $c"; done
    for s in "${subcommands[@]}"; do
        has_line "${s#* }" "$(offered "${s% *}" "")" || fail "the completion does not offer '$s'"
    done
    global=$(offered --)
    global_help=$(sed '/^Commands/q' <<<"$help")
    # The global options are the tags of its option list; prose mentions other commands' options.
    for o in $(grep -E -- '^  --' <<<"$global_help" | grep -oE -- '--[a-z][a-z0-9-]*' | sort -u); do
        has_line "$o" "$global" || fail "the completion does not offer the option $o"
    done
    # A command's own options, as its line in the help shows them.
    while read -r command rest; do
        for o in $(grep -oE -- '--[a-z][a-z0-9-]*(=[a-z]+)?' <<<"$rest"); do
            has_line "$o" "$(offered "$command" --)" || fail "the completion does not offer $o after $command"
        done
    done < <(sed -n '/^Commands/,$p' <<<"$help" | grep -E '^  [a-z]')
fi

# man-db's own check, as a packaging check runs it; groff's where there is no man.
if command -v man >/dev/null; then
    warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z "$page" 2>&1 >/dev/null)
else
    warnings=$(source_text | groff -k -man -Tutf8 -ww -z 2>&1)
fi
[ -z "$warnings" ] || fail "the man page renders with warnings:"$'\n'"$warnings"
# Without a UTF-8 locale man draws for an ASCII terminal: the page's Cyrillic must still come out
# (in Latin letters), with no warning of a glyph it cannot find.
if command -v man >/dev/null; then
    warnings=$(env -u LANG -u LANGUAGE -u LC_ALL -u LC_CTYPE -u LC_MESSAGES MANWIDTH=80 man --warnings -l "$page" 2>&1 >/dev/null)
    [ -z "$warnings" ] || fail "the man page renders with warnings without a UTF-8 locale:"$'\n'"$(head -n3 <<<"$warnings")"
fi

[ "$failures" -eq 0 ] && echo "$name: version, help, man page${completion:+ and completion} agree"
exit $((failures > 0))
