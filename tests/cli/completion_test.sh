#!/usr/bin/env bash
# The bash completion that `nap --completion bash` writes offers every command and, for each
# command, every option that its --help lists; values of text options complete file names,
# numbers nothing.
source "$(dirname "$0")/lib.sh"

run --completion bash
expect_status 0 "nap --completion bash"
cp "$WORK/stdout" "$WORK/nap.bash"
expect_true "the script is valid bash" bash -n "$WORK/nap.bash"
run --completion fish
expect_status 2 "a shell other than bash"
expect_stderr "only bash" "a shell other than bash"

# complete WORD...: the candidates, one a line, for the command line "nap WORD..." (the last
# word being completed), in the folder $WORK/files.
mkdir -p "$WORK/files" && touch "$WORK/files/pic.nap"
complete_words() {
  (cd "$WORK/files" && bash -c 'source "$1"; shift; COMP_WORDS=(nap "$@");
     COMP_CWORD=$(( ${#COMP_WORDS[@]} - 1 )); _nap; printf "%s\n" "${COMPREPLY[@]}"' \
     _ "$WORK/nap.bash" "$@")
}
# The long options of a --help text.
long_options() { grep -oE '(^|[ ,])--[a-z][a-z-]*' | sed 's/^[ ,]//' | sort -u; }

commands=$("$NAP" --help | sed -n '/^Subcommands:/,/^$/p' | awk '/^  [a-z]/ { print $1 }')
offered=$(complete_words "")
for c in $commands; do
  expect_true "'nap <TAB>' offers $c" grep -qx "$c" <<<"$offered"
  options=$(complete_words "$c" --)
  for o in $("$NAP" "$c" --help | long_options); do
    expect_true "'nap $c --<TAB>' offers $o" grep -qx -- "$o" <<<"$options"
  done
done
expect_true "'nap re<TAB>' is render" test "$(complete_words re)" = render
expect_true "'nap render --fr<TAB>' is --frames" test "$(complete_words render --fr)" = --frames
expect_true "'nap render -o <TAB>' offers files" \
  grep -qx pic.nap <<<"$(complete_words render -o "")"
expect_true "'nap render -j <TAB>' offers nothing" test -z "$(complete_words render -j "")"
expect_true "'nap render --smooth <TAB>' offers files (a flag takes no value)" \
  grep -qx pic.nap <<<"$(complete_words render --smooth "")"
expect_true "'nap info <TAB>' offers files" grep -qx pic.nap <<<"$(complete_words info "")"
finish
