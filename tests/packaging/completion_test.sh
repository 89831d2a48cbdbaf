#!/usr/bin/env bash
# The bash completion of melkora-cli and its manual page against the
# program's own usage text: every command the usage lists is completed and
# named in the manual page; options, listed option values and block names
# complete. Usage: completion_test.sh MELKORA_CLI SOURCE_FOLDER
set -euo pipefail
cli=$1
src=$2
# shellcheck source=/dev/null
source "$src/packaging/melkora-cli.bash-completion"
fail() { echo "FAIL: $*"; exit 1; }

# Completes the words given, the last one being completed; prints the
# candidates one per line.
complete_words() {
  COMP_WORDS=("$cli" "$@")
  COMP_CWORD=$#
  COMPREPLY=()
  # As in an interactive shell: a search that finds nothing is no error.
  set +e +o pipefail
  _melkora_cli
  set -e -o pipefail
  printf '%s\n' "${COMPREPLY[@]}"
}
offers() {  # offers WORD CANDIDATES...: WORD is among the candidates
  local want=$1
  shift
  printf '%s\n' "$@" | grep -qxF -- "$want"
}

commands=$("$cli" --help | sed -n 's/^  \([a-z][a-z0-9-]*\) .*/\1/p')
[ "$(wc -w <<<"$commands")" -ge 10 ] || fail "the usage lists too few commands: $commands"
mapfile -t offered < <(complete_words "")
man=$(zcat -f "$src/packaging/melkora-cli.1")
for c in $commands --help --version --data-dir; do
  offers "$c" "${offered[@]}" || fail "the completion does not offer the command $c"
done
for c in $commands; do
  grep -qE "^\.B[IR]? \"?$c\b" <<<"$man" || fail "the manual page does not name the command $c"
done

cases=(
  "receive --w|--what"
  "receive --what |rhythm-bank"
  "texts --model |XV-3080"
  "texts |patch-common"
  "set |perf-part"
  "--data-dir /tmp receive --what |all-user"
  "set patch-common 1 2 --vir|--virtual"
)
for c in "${cases[@]}"; do
  read -r -a words <<<"${c%%|*}"
  [[ ${c%%|*} == *" " ]] && words+=("")
  want=${c#*|}
  mapfile -t offered < <(complete_words "${words[@]}")
  offers "$want" "${offered[@]}" || fail "'${c%%|*}' does not complete to $want (offered: ${offered[*]})"
done
echo "$(wc -w <<<"$commands") commands, ${#cases[@]} completions checked"
