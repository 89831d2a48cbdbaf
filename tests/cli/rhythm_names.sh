#!/usr/bin/env bash
# Renaming a rhythm set and a rhythm key on the command line, as the rename
# boxes do: the name cut or padded to 12 characters, sent, and held by the
# virtual instrument; a name with a character that has no plain ASCII form exits 2.
set -euo pipefail
cli=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
held() { dd if="$1" bs=1 skip="$2" count=12 2>/dev/null; }

out=$("$cli" set rhythm-common 0 Kit --mode rhythm --virtual --virtual-save "$work/set.xvb" --data-dir "$work/d")
[ "$out" = $'Kit         \nF0 41 10 00 10 12 1F 10 00 00 4B 69 74 20 20 20 20 20 20 20 20 20 09 F7' ] ||
  fail "set rhythm-common 0 printed: $out"
[ "$(held "$work/set.xvb" 621184)" = "Kit         " ] || fail "the instrument holds '$(held "$work/set.xvb" 621184)'"

# Key 60 of the rhythm set of part 10.
out=$("$cli" set rhythm-key 0 "Big Snare Drum" --key 60 --part 10 --virtual --virtual-save "$work/key.xvb" --data-dir "$work/d")
[ "$out" = $'Big Snare Dr\nF0 41 10 00 10 12 13 31 08 00 42 69 67 20 53 6E 61 72 65 20 44 72 33 F7' ] ||
  fail "set rhythm-key 0 printed: $out"
offset=$((68160 + 17282 * 9 + 298 + 193 * 60))
[ "$(held "$work/key.xvb" $offset)" = "Big Snare Dr" ] || fail "the instrument holds '$(held "$work/key.xvb" $offset)'"

before=$(md5sum "$work/d/buffx88.dat")
for block in rhythm-common rhythm-key; do
  set +e
  "$cli" set $block 0 "Snare ♪" --key 3 --data-dir "$work/d" >/dev/null 2>&1; status=$?
  set -e
  [ $status = 2 ] || fail "set $block 0 with a non-ASCII name exited $status"
done
[ "$before" = "$(md5sum "$work/d/buffx88.dat")" ] || fail "a refused name changed the buffer image"
echo ok
