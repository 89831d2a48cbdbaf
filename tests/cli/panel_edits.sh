#!/usr/bin/env bash
# melkora-cli panel: edits turned on the virtual instrument's panel reach the
# editor as from the wire; a current parameter is applied, others stored,
# nothing is sent back; bad addresses and data are refused with exit 2.
set -euo pipefail
cli=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

out=$("$cli" panel 1F002249 64 --mode patch --tone 2 --virtual --data-dir "$work/d")
[ "$out" = $' Syx: 1F,0,22,49,64,12,F7,\napplied\t66766\t64\t100' ] || fail "tone 2 current printed: $out"

out=$("$cli" panel 1F002249 0A 0000000E 554003 --mode patch --tone 1 --virtual --data-dir "$work/d" \
        --virtual-save "$work/x.xvb")
expected=$' Syx: 1F,0,22,49,A,6C,F7,\nstored\t66766\t0A\n Syx: 0,0,0,E,55,40,3,5A,F7,\nmode\tperformance\napplied\t14\t554003\t'
[ "$out" = "$expected" ] || fail "tone 1 current printed: $out"
[ "$(od -An -tu1 -j 66766 -N1 "$work/d/buffx88.dat" | tr -d ' ')" = 10 ] || fail "the buffer image lacks the stored cutoff"

# The second system block is known but not kept: the message, then ignored.
out=$("$cli" panel 00000200 05 --virtual --data-dir "$work/d")
[ "$out" = $' Syx: 0,0,2,0,5,79,F7,\nignored' ] || fail "a second system block parameter printed: $out"

# Addresses the instrument does not hold (tone 5, key 88, part 33, past a block) are refused too.
for args in "1F00224 64" "1F002249 80" "1F002249 6" "1F002249" "1F002849 64" "1F114000 01" "1000207F 01" "1F000060 01"; do
  set +e
  "$cli" panel $args --virtual --data-dir "$work/d" >/dev/null 2>&1; status=$?
  set -e
  [ $status = 2 ] || fail "panel $args exited $status"
done
echo ok
