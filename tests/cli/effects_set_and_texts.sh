#!/usr/bin/env bash
# melkora-cli texts and set for the effect blocks: the value texts of every
# MFX type and of the chorus and reverb types, type changes that send their
# defaults and parameters shown by the block's type, against the virtual
# instrument, whose memory then holds them; values a window would not offer
# are refused with exit 2.
set -euo pipefail
cli=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
has() { grep -qxF "$2" <<<"$1" || fail "$3 lacks '$2'"; }

# Every type lists its parameters over their whole ranges, each value with a text.
for n in $(seq 1 90); do
  texts=$("$cli" texts "mfx:$n")
  [ -n "$texts" ] || fail "texts mfx:$n is empty"
  ! grep -qP '\t$' <<<"$texts" || fail "texts mfx:$n has a value without a text"
done
[ -z "$("$cli" texts mfx:0)" ] || fail "texts mfx:0 lists a parameter"
while IFS='|' read -r block line; do
  has "$("$cli" texts "$block")" "$line" "texts $block"
done <<'EOF'
mfx:45|0	1800	1800 mS
mfx:45|0	1801	64th Tr
mfx:45|0	1822	Dbl N
mfx:16|4	115	20 Hz
mfx:16|4	116	64th Tr
mfx:19|2	69	545 mS
mfx:19|2	70	550 mS
mfx:19|2	116	64th Tr
mfx:89|0	0	L180
mfx:89|0	15	0
mfx:89|0	30	R180
mfx:89|1	0	0.05 Hz
mfx:60|3	0	0 Hz
mfx:35|8	0	D100-0W
mfx:22|9	100	A0-100B
mfx:35|6	0	-98%
mfx:35|6	49	0%
mfx:9|3	2	12dB
mfx:55|2	2	12 dB
mfx:1|5	0	0.5
mfx:1|5	3	4
mfx:73|6	3	4.0
mfx:78|1	13	F U Z Z
mfx:84|8	15	0 dB
chorus:2|0	1005	n5
chorus:2|7	127	127
chorus:2|4	17	BYPASS
chorus:2|0	1000	1000 mS
chorus:1|2	55	7.5 mS
chorus:1|2	100	50 mS
chorus:1|2	125	100 mS
reverb:3|7	36	0dB
reverb:3|7	0	-36dB
mfx-common|13	0	OFF
mfx-common|13	7	7
mfx-common|5	101	System 4
chorus-common|3	2	MAIN+RB
reverb-common|0	4	SRV PLATE
EOF
grep -q $'^1\t14\t' <<<"$("$cli" texts mfx:78)" && fail "texts mfx:78 offers a fifteenth amplifier"
set +e
"$cli" texts mfx-param >/dev/null 2>&1; [ $? = 2 ] || fail "texts mfx-param did not point to the types"
set -e

# The buffer image and the instrument's memory at the mode patch's MFX and chorus.
held() { od -An -tu1 -j "$2" -N"$3" "$1" | tr -s ' ' | sed 's/^ //;s/ $//'; }
mfx=$((2028 + 32 * 2004 + 79))
chorus=$((2028 + 32 * 2004 + 224))

out=$("$cli" set mfx-common 0 45 --mode patch --virtual --virtual-save "$work/a.xvb" --data-dir "$work/d")
[ "$(sed -n 1,2p <<<"$out")" = $'45 MULTI TAP DELAY\nF0 41 10 00 10 12 1F 00 02 00 2D 32 F7' ] || fail "set mfx-common printed: $out"
[[ "$(sed -n 3p <<<"$out")" == "F0 41 10 00 10 12 1F 00 02 11 08 01 02 0C "* ]] || fail "the defaults were not sent: $out"
[ "$(wc -l <<<"$out")" = 3 ] || fail "set mfx-common sent more: $out"
[ "$(held "$work/a.xvb" $mfx 1)" = 45 ] || fail "the instrument holds another MFX type"
[ "$(held "$work/a.xvb" $((mfx + 17)) 4)" = "8 1 2 12" ] || fail "the instrument holds other defaults"
[ "$(held "$work/d/buffx88.dat" $((mfx + 17)) 4)" = "8 1 2 12" ] || fail "the buffer image holds other defaults"

out=$("$cli" set mfx-param 0 1801 --mode patch --virtual --virtual-load "$work/a.xvb" --virtual-save "$work/b.xvb" \
        --data-dir "$work/d")
[ "$out" = $'64th Tr\nF0 41 10 00 10 12 1F 00 02 11 08 07 00 09 36 F7' ] || fail "set mfx-param printed: $out"
[ "$(held "$work/b.xvb" $mfx 1)" = 45 ] || fail "the instrument lost the MFX type"
[ "$(held "$work/b.xvb" $((mfx + 17)) 4)" = "8 7 0 9" ] || fail "the instrument holds another slot 0"

out=$("$cli" set chorus-common 0 2 --mode patch --virtual --data-dir "$work/d")
[ "$(sed -n 1,2p <<<"$out")" = $'DELAY\nF0 41 10 00 10 12 1F 00 04 00 02 5B F7' ] || fail "set chorus-common printed: $out"
[[ "$(sed -n 3p <<<"$out")" == "F0 41 10 00 10 12 1F 00 04 04 08 03 0F 07 08 03 0F 04 "* ]] || fail "no chorus defaults: $out"
# Chorus parameters are numbered by slot (the window shows DELAY's slot 2 first).
out=$("$cli" set chorus-param 2 1005 --mode patch --virtual --data-dir "$work/d")
[ "$out" = $'n5\nF0 41 10 00 10 12 1F 00 04 0C 08 03 0E 0D 2B F7' ] || fail "set chorus-param printed: $out"
[ "$(held "$work/d/buffx88.dat" $((chorus + 12)) 4)" = "8 3 14 13" ] || fail "the buffer image holds another chorus delay"
out=$("$cli" set chorus-param 7 100 --mode patch --virtual --data-dir "$work/d")
[ "$out" = $'100\nF0 41 10 00 10 12 1F 00 04 20 08 00 06 04 2B F7' ] || fail "set chorus-param 7 printed: $out"

before=$(md5sum "$work/d/buffx88.dat")
for args in "mfx-param 0 1823" "mfx-param 18 1" "mfx-common 13 3" "mfx-common 0 91" "chorus-param 8 0" "chorus-param 0 1023" \
            "reverb-param 0 1"; do
  set +e
  msg=$("$cli" set $args --mode patch --data-dir "$work/d" 2>&1 >/dev/null); status=$?
  set -e
  [ $status = 2 ] || fail "set $args exited $status"
  [ "$(wc -l <<<"$msg")" = 1 ] || fail "set $args said: $msg"
done
[ "$before" = "$(md5sum "$work/d/buffx88.dat")" ] || fail "a refused set changed the buffer image"
echo ok
