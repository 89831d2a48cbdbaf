#!/usr/bin/env bash
# melkora-cli texts and set for the performance blocks: the value texts per
# model, one edit of each block against the virtual instrument, whose memory
# then holds it, and values outside a row's range refused with exit 2.
set -euo pipefail
cli=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
has() { grep -qxF "$2" <<<"$1" || fail "$3 lacks '$2'"; }

texts=$("$cli" texts perf-part)
for line in $'0\t15\t16' $'11\t2\tPTCH' $'13\t25\tPTCH' $'15\t127\t127' $'15\t128\tPTCH' $'21\t61\t-3' $'27\t1\tMUTE' \
            $'31\t6\tOUT 4' $'32\t0\tMFX1'; do
  has "$texts" "$line" "texts perf-part"
done
grep -q $'^31\t7\t' <<<"$texts" && fail "texts perf-part offers the closing output entry on the XV-88"
grep -q $'^16\t' <<<"$texts" && fail "texts perf-part lists the second portamento byte"
grep -q $'^4\t' <<<"$texts" && fail "texts perf-part lists the bank select bytes"
has "$("$cli" texts perf-part --model XV-3080)" $'31\t9\tOUT 6' "texts perf-part --model XV-3080"
texts=$("$cli" texts perf-common)
for line in $'13\t0\t1' $'13\t16\tOFF' $'16\t64\tFULL' $'47\t63\t63' $'48\t0\t PERFORM' $'52\t16\t PART 16'; do
  has "$texts" "$line" "texts perf-common"
done
texts=$("$cli" texts perf-midi)
for line in $'0\t1\t[on]' $'11\t0\t_' $'11\t4\t4'; do has "$texts" "$line" "texts perf-midi"; done

# Buffer image offsets: the performance at 447, its MIDI sections at 333 and parts at 525.
held() { od -An -tu1 -j "$2" -N"$3" "$1" | tr -s ' ' | sed 's/^ //;s/ $//'; }

out=$("$cli" set perf-part 15 128 --part 3 --virtual --virtual-save "$work/p.xvb" --data-dir "$work/d")
[ "$out" = $'PTCH\nF0 41 10 00 10 12 10 00 22 0F 08 00 37 F7' ] || fail "set perf-part printed: $out"
[ "$(held "$work/p.xvb" $((447 + 525 + 33 * 2 + 15)) 2)" = "8 0" ] || fail "the instrument holds other portamento bytes"
[ "$(held "$work/d/buffx88.dat" $((447 + 525 + 33 * 2 + 15)) 2)" = "8 0" ] || fail "the buffer image holds other portamento bytes"

out=$("$cli" set perf-midi 10 1 --channel 2 --virtual --virtual-save "$work/m.xvb" --data-dir "$work/d")
[ "$out" = $'[on]\nF0 41 10 00 10 12 10 00 11 0A 01 54 F7' ] || fail "set perf-midi printed: $out"
[ "$(held "$work/m.xvb" $((447 + 333 + 12 + 10)) 1)" = 1 ] || fail "the instrument holds another MIDI switch"

out=$("$cli" set perf-common 17 64 --virtual --virtual-save "$work/c.xvb" --data-dir "$work/d")
[ "$out" = $'FULL\nF0 41 10 00 10 12 10 00 00 11 40 1F F7' ] || fail "set perf-common printed: $out"
[ "$(held "$work/c.xvb" $((447 + 17)) 1)" = 64 ] || fail "the instrument holds another voice reserve"

# The effect edits follow the stored performance: with MFX 1's source on
# part 10, which plays a user rhythm set, they go to that rhythm set.
printf '\x56\x00\x00' | dd of="$work/d/buffx88.dat" bs=1 seek=$((447 + 525 + 33 * 9 + 4)) conv=notrunc 2>/dev/null
out=$("$cli" set perf-common 48 10 --data-dir "$work/d")
[ "$out" = $' PART 10\nF0 41 10 00 10 12 10 00 00 30 0A 36 F7' ] || fail "set perf-common 48 printed: $out"
out=$("$cli" set mfx-common 1 100 --mode performance --part 1 --data-dir "$work/d")
[[ "$(sed -n 2p <<<"$out")" == "F0 41 10 00 10 12 13 30 02 01 64 "* ]] || fail "the MFX edit went elsewhere: $out"

before=$(md5sum "$work/d/buffx88.dat")
for args in "perf-part 15 129" "perf-part 31 7" "perf-part 21 60" "perf-part 4 87" "perf-part 16 0" "perf-part 7 1 --part 33" \
            "perf-midi 11 5" "perf-midi 0 1 --channel 17" "perf-common 16 65" "perf-common 13 17" "perf-common 0 65"; do
  set +e
  msg=$("$cli" set $args --data-dir "$work/d" 2>&1 >/dev/null); status=$?
  set -e
  [ $status = 2 ] || fail "set $args exited $status"
  [ "$(wc -l <<<"$msg")" = 1 ] || fail "set $args said: $msg"
done
[ "$before" = "$(md5sum "$work/d/buffx88.dat")" ] || fail "a refused set changed the buffer image"
echo ok
