#!/usr/bin/env bash
# melkora-cli texts and set as a user runs them: one tone edit against the
# virtual instrument, whose memory then holds the byte; bad arguments exit 2
# with nothing stored.
set -euo pipefail
cli=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

texts=$("$cli" texts patch-tone)
for line in $'3\t19\t100' $'3\t30\t1200' $'5\t54\t-100' $'10\t149\tDbl N' $'57\t84\t200' $'67\t1\t-63' $'72\t6\tLPF3' $'116\t1\tOM-OUT'; do
  grep -qxF "$line" <<<"$texts" || fail "texts patch-tone lacks '$line'"
done
grep -q $'^11\t' <<<"$texts" && fail "texts lists the second byte of a nibble pair"

out=$("$cli" set patch-tone 136 70 --mode patch --tone 2 --virtual --virtual-save "$work/out.xvb" --data-dir "$work/d")
[ "$out" = $'6\nF0 41 10 00 10 12 1F 00 23 08 46 70 F7' ] || fail "set printed: $out"
# Patch-mode tone 2, offset 136, in the saved buffer of the instrument.
byte=$(od -An -tu1 -j $((66156 + 400 + 137 + 136)) -N1 "$work/out.xvb" | tr -d ' ')
[ "$byte" = 70 ] || fail "the instrument holds $byte"
# The editor's own buffer image was saved back too.
byte=$(od -An -tu1 -j $((66156 + 400 + 137 + 136)) -N1 "$work/d/buffx88.dat" | tr -d ' ')
[ "$byte" = 70 ] || fail "the buffer image holds $byte"

# A rhythm key past the first block byte, in rhythm mode.
out=$("$cli" set rhythm-key 149 70 --mode rhythm --key 0 --virtual --virtual-save "$work/out2.xvb" --data-dir "$work/d")
[ "$out" = $'6\nF0 41 10 00 10 12 1F 10 11 15 46 65 F7' ] || fail "set rhythm-key printed: $out"
byte=$(od -An -tu1 -j $((621184 + 298 + 149)) -N1 "$work/out2.xvb" | tr -d ' ')
[ "$byte" = 70 ] || fail "the instrument holds $byte for the rhythm key"
grep -qxF $'32\t2\tRND' <<<"$("$cli" texts rhythm-key)" || fail "texts rhythm-key lacks RND"

# A wave number prints the wave's name from the tone's group (internal here).
out=$("$cli" set patch-tone 44 28 --mode patch --tone 3 --data-dir "$work/d")
[ "$(head -1 <<<"$out")" = "0028 SA Rhodes 1A" ] || fail "set patch-tone 44 printed: $out"

before=$(md5sum "$work/d/buffx88.dat")
# --model chooses the model's ranges and blocks for this command.
out=$("$cli" set patch-tone 17 9 --mode patch --model XV-3080 --data-dir "$work/d3")
[ "$(sed -n 1p <<<"$out")" = "OUT 6" ] || fail "set patch-tone 17 9 --model XV-3080 printed: $out"
for args in "patch-tone 3 31" "patch-tone 11 0" "patch-tone 0 1 --tone 5" "no-such-block 0 0" "patch-common 1 1" "patch-common 14 x" \
            "patch-tone 17 9" "perf-keyboard 2 14 --model XV-3080" "patch-tone 17 1 --model XV-5080"; do
  set +e
  msg=$("$cli" set $args --data-dir "$work/d" 2>&1 >/dev/null); status=$?
  set -e
  [ $status = 2 ] || fail "set $args exited $status"
  [ "$(wc -l <<<"$msg")" = 1 ] || fail "set $args said: $msg"
done
[ "$before" = "$(md5sum "$work/d/buffx88.dat")" ] || fail "a refused set changed the buffer image"
echo ok
