#!/usr/bin/env bash
# melkora-cli texts and set for the system blocks: the value texts, one edit
# of each block against the virtual instrument, whose memory then holds it,
# and values outside a row's range refused with exit 2.
set -euo pipefail
cli=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
has() { grep -qxF "$2" <<<"$1" || fail "$3 lacks '$2'"; }

texts=$("$cli" texts system)
for line in $'1\t24\t415.3 Hz' $'1\t1024\t440.0 Hz' $'1\t2024\t466.2 Hz' $'5\t40\t-24' $'9\t1\tPARALLEL' \
            $'13\t16\tOFF' $'17\t0\t1' $'21\t1\tMIDI' $'22\t250\t250' $'24\t0\tOFF' $'24\t33\tCC 33' $'27\t97\tAFT'; do
  has "$texts" "$line" "texts system"
done
grep -q $'^23\t' <<<"$texts" && fail "texts system lists the tempo's second byte"
# Values the controls do not offer are not listed: control source 32, an empty list entry.
grep -qP '^2[4-7]\t32\t' <<<"$texts" && fail "texts system lists control source 32"
grep -qP '\t$' <<<"$texts" && fail "texts system lists a value without a text"
grep -qP '\t$' <<<"$("$cli" texts mfx-common)" && fail "texts mfx-common lists a value without a text"
has "$("$cli" texts scale-tune)" $'4\t0\t-64' "texts scale-tune"

# The system block starts the buffer image; part scale tunes follow at 63.
held() { od -An -tu1 -j "$2" -N"$3" "$1" | tr -s ' ' | sed 's/^ //;s/ $//'; }

out=$("$cli" set system 1 1024 --virtual --virtual-save "$work/s.xvb" --data-dir "$work/d")
[ "$out" = $'440.0 Hz\nF0 41 10 00 10 12 00 00 00 01 00 04 00 00 7B F7' ] || fail "set system printed: $out"
[ "$(held "$work/s.xvb" 1 4)" = "0 4 0 0" ] || fail "the instrument holds another master tune"

out=$("$cli" set scale-tune 4 70 --part 3 --virtual --virtual-save "$work/t.xvb" --data-dir "$work/d")
[ "$out" = $'6\nF0 41 10 00 10 12 00 00 12 04 46 24 F7' ] || fail "set scale-tune printed: $out"
[ "$(held "$work/t.xvb" 91 1)" = 70 ] || fail "the instrument holds another scale tune"

before=$(md5sum "$work/d/buffx88.dat")
for args in "system 1 23" "system 1 2025" "system 23 0" "system 24 98" "system 24 32" "system 13 17" "scale-tune 12 64" \
            "scale-tune 0 128"; do
  set +e
  msg=$("$cli" set $args --data-dir "$work/d" 2>&1 >/dev/null); status=$?
  set -e
  [ $status = 2 ] || fail "set $args exited $status"
  [ "$(wc -l <<<"$msg")" = 1 ] || fail "set $args said: $msg"
done
[ "$before" = "$(md5sum "$work/d/buffx88.dat")" ] || fail "a refused set changed the buffer image"
echo ok
