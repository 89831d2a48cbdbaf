#!/usr/bin/env bash
# melkora-cli and the performance keyboard: the texts of the keyboard block,
# an edit sent and held by the virtual instrument, the XV-3080 refusing it,
# the lists an arpeggio style allows, and a part's patch renamed.
set -euo pipefail
cli=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
has() { grep -qxF "$2" <<<"$1" || fail "$3 lacks '$2'"; }
held() { od -An -tx1 -j "$2" -N"$3" "$1" | tr -s ' ' | sed 's/^ //;s/ $//'; }

texts=$("$cli" texts perf-keyboard)
for line in $'0\t1\tSINGLE' $'1\t15\tZ:15' $'2\t18\tRYTHM GTR A' $'4\t97\tBOSA NOVA' $'6\t50\t50 %' $'7\t0\tREAL' \
            $'7\t1\t1' $'8\t61\t-3' $'8\t67\t+3' $'9\t32\tCC# 33' $'9\t95\tPITCH BEND' $'12\t50\t50'; do
  has "$texts" "$line" "texts perf-keyboard"
done
grep -q $'^12\t49\t' <<<"$texts" && fail "texts perf-keyboard offers a range lower below 50"

out=$("$cli" set perf-keyboard 2 14 --virtual --virtual-save "$work/out.xb8" --data-dir "$work/d")
[ "$out" = $'SYNTH BASS\nF0 41 10 00 10 12 10 00 40 02 0E 15 24 67 F7' ] || fail "set perf-keyboard printed: $out"
size=$(stat -c %s "$work/out.xb8")
[ "$(held "$work/out.xb8" $((size - 238)) 5)" = "00 00 0e 15 24" ] || fail "the instrument's keyboard set holds $(held "$work/out.xb8" $((size - 238)) 5)"

# The settings' last line names the model.
"$cli" set perf-keyboard 5 10 --data-dir "$work/x" >/dev/null
awk 'NR == 51 { printf "XV-3080\r\n"; next } { print }' "$work/x/melkora.ini" >"$work/ini" && mv "$work/ini" "$work/x/melkora.ini"
set +e
"$cli" set perf-keyboard 5 10 --data-dir "$work/x" >/dev/null 2>&1; status=$?
set -e
[ $status = 2 ] || fail "set perf-keyboard on the XV-3080 exited $status"

out=$("$cli" arp-style 14)
[ "$out" = $'motif\t21\tBASS+UP 2\nbeat\t36\tSEQ-A 1\nbeat\t48\tSEQ-C 1' ] || fail "arp-style 14 printed: $out"
[ "$("$cli" arp-style 36 | head -1)" = $'motif\t3\tSINGLE RAND' ] || fail "arp-style 36 starts otherwise"
for bad in 45 -1 x; do
  set +e
  "$cli" arp-style "$bad" >/dev/null 2>&1; status=$?
  set -e
  [ $status = 2 ] || fail "arp-style $bad exited $status"
done

out=$("$cli" set patch-common 0 Strings --part 3 --data-dir "$work/d")
[ "$out" = $'Strings     \nF0 41 10 00 10 12 11 40 00 00 53 74 72 69 6E 67 73 20 20 20 20 20 25 F7' ] ||
  fail "set patch-common 0 printed: $out"
out=$("$cli" set patch-common 0 "A much longer name" --mode patch --data-dir "$work/d")
[ "$(head -1 <<<"$out")" = "A much longe" ] || fail "set patch-common 0 in patch mode printed: $out"
# Accented letters become their plain letters; a character with no plain form is refused.
out=$("$cli" set patch-common 0 "Café Pianö" --mode patch --data-dir "$work/d")
[ "$(head -1 <<<"$out")" = "Cafe Piano  " ] || fail "set patch-common 0 Café Pianö printed: $out"
set +e
"$cli" set patch-common 0 "Piano ♪" --data-dir "$work/d" >/dev/null 2>&1; status=$?
set -e
[ $status = 2 ] || fail "a name outside ASCII exited $status"
echo ok
