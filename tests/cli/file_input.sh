#!/usr/bin/env bash
# melkora-cli convert, and the instrument's --virtual-load, as a user feeds
# them files: a data file and its .syx round-trip; bytes above 7F and damaged
# .syx files are refused with one line and exit 2, nothing written (a damaged
# file converts in part only with --partial); a parameter that applies
# nowhere is reported.
set -euo pipefail
cli=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
source "$(dirname "$0")/lib.sh"

# A single patch of the instrument, and its 97 blocks as a .syx file.
"$cli" set patch-common 0 LoadTest --mode patch --virtual --virtual-save "$work/p.xvt" --data-dir "$work/d" >/dev/null
"$cli" convert "$work/p.xvt" "$work/p.syx"
[ "$(LC_ALL=C tr -cd '\360' <"$work/p.syx" | wc -c)" = 97 ] || fail "the patch is not 97 messages"
"$cli" convert "$work/p.syx" "$work/q.xvt"
cmp -s "$work/p.xvt" "$work/q.xvt" || fail "the round trip changed the patch"

# A file of the right length with a byte above 7F.
cp "$work/p.xvt" "$work/high.xvt"
printf '\x80' | dd of="$work/high.xvt" bs=1 seek=1000 conv=notrunc 2>/dev/null
refused "convert high.xvt" "$cli" convert "$work/high.xvt" "$work/high.syx"
[ ! -e "$work/high.syx" ] || fail "a .syx was written from bytes above 7F"
refused "set --virtual-load high.xvt" "$cli" set patch-common 0 x --mode patch --virtual --virtual-load "$work/high.xvt" \
  --data-dir "$work/d"

# The last message cut short: refused whole, or converted in part with --partial.
head -c -5 "$work/p.syx" >"$work/cut.syx"
refused "convert cut.syx" "$cli" convert "$work/cut.syx" "$work/cut.xvt" --kind patch
[ ! -e "$work/cut.xvt" ] || fail "a damaged .syx was converted"
"$cli" convert "$work/cut.syx" "$work/cut.xvt" --kind patch --partial 2>"$work/err" || fail "--partial failed"
grep -q "truncated message" "$work/err" || fail "--partial did not name the damage: $(cat "$work/err")"
cmp -s -n 1000 "$work/p.xvt" "$work/cut.xvt" || fail "--partial lost the good messages"

# A parameter of a tone the instrument does not have (tone 5): reported on stderr.
printf '\xF0\x41\x10\x00\x10\x12\x1F\x00\x28\x00\x05\x34\xF7' >"$work/one.syx"
cat "$work/p.syx" "$work/one.syx" >"$work/both.syx"
"$cli" convert "$work/both.syx" "$work/both.xvt" 2>"$work/err" || fail "convert both.syx failed: $(cat "$work/err")"
grep -q "^.*both.syx: message 98 at byte [0-9]*: parameter applies nowhere, skipped$" "$work/err" ||
  fail "convert did not report the skipped parameter: $(cat "$work/err")"
cmp -s "$work/p.xvt" "$work/both.xvt" || fail "the patch changed"
echo ok
