#!/usr/bin/env bash
# melkora-cli lib against the virtual instrument: the patch-mode patch added
# to a new library, that entry sent whole to part 6 in performance mode (part
# 6's patch then equals the entry in every block sent), MFX entries built from
# a data file and one applied in patch mode, and bad input refused with exit
# status 2 and nothing written.
set -euo pipefail
cli=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
SYS=447; PERF=1581; PATCH=2004; RHYTHM=17282; KBD=238
slot() { echo $((SYS + PERF + $1 * PATCH)); }

# A buffer file of random 7-bit bytes; the patch-mode patch (slot 33) has four tones.
python3 - "$work" <<'PY'
import random, sys
rng = random.Random(18)
SYS, PERF, PATCH, RHYTHM, KBD = 447, 1581, 2004, 17282, 238
data = bytearray(rng.randrange(32, 127) for _ in range(SYS + PERF + 33 * PATCH + 33 * RHYTHM + 1 + KBD))
for s in range(33):
    data[SYS + PERF + s * PATCH + 13] = s % 2                  # structure byte
    data[SYS + PERF + s * PATCH + 79] = rng.randrange(91)      # MFX type
open(f"{sys.argv[1]}/buffer.xb8", "wb").write(data)
PY
lib="$work/new.xpl"
d=(--data-dir "$work/data")

out=$("$cli" lib add "$lib" --mode patch --virtual --virtual-load "$work/buffer.xb8" "${d[@]}") || fail "lib add: $out"
[[ $(head -1 <<<"$out") == 1$'\t'* ]] || fail "lib add printed: $out"
[[ $(stat -c %s "$lib") == "$PATCH" ]] || fail "lib add wrote $(stat -c %s "$lib") bytes"
"$cli" lib list "$lib" | grep -qP '^1\t.+\t4-TONES$' || fail "lib list: $("$cli" lib list "$lib")"

out=$("$cli" lib send "$lib" 1 --mode performance --part 6 --virtual --virtual-load "$work/buffer.xb8" \
      --virtual-save "$work/back.xb8" "${d[@]}") || fail "lib send: $out"
[[ $(grep -c '^F0 41 ' <<<"$out") == 9 ]] || fail "lib send printed: $out"
python3 - "$work" "$lib" $(slot 32) $(slot 5) <<'PY' || fail "part 6's patch differs from the entry"
import sys
work, lib, mode_at, part_at = sys.argv[1], sys.argv[2], int(sys.argv[3]), int(sys.argv[4])
entry = open(lib, "rb").read()
given = open(f"{work}/buffer.xb8", "rb").read()
back = open(f"{work}/back.xb8", "rb").read()
sent = 948   # common, MFX, chorus, reverb, tone matrix, four tones
assert entry[:sent] == given[mode_at:mode_at + sent], "the added entry is not the instrument's patch-mode patch"
assert back[part_at:part_at + sent] == entry[:sent]
PY

# MFX entries of every record the buffer holds; the first patch's applied in patch mode.
"$cli" lib from "$work/buffer.xb8" --kind mfx -o "$work/fx.mfx" >/dev/null || fail "lib from"
[[ $("$cli" lib list "$work/fx.mfx" | wc -l) == 67 ]] || fail "lib from: $("$cli" lib list "$work/fx.mfx" | wc -l) MFX entries"
out=$("$cli" lib send "$work/fx.mfx" 2 --mode patch --virtual --virtual-load "$work/buffer.xb8" \
      --virtual-save "$work/fx.xb8" "${d[@]}") || fail "lib send mfx: $out"
grep -q '^F0 41 10 00 10 12 1F 00 02 00 ' <<<"$out" || fail "the MFX type went elsewhere: $out"
python3 - "$work" $(slot 32) <<'PY' || fail "the MFX entry is not in the patch-mode patch"
import sys
work, at = sys.argv[1], int(sys.argv[2])
entry = open(f"{work}/fx.mfx", "rb").read()[209:418]
back = open(f"{work}/fx.xb8", "rb").read()
assert back[at + 79] == entry[80] and back[at + 79 + 17:at + 79 + 145] == entry[81:]
PY
"$cli" lib extract "$work/fx.mfx" 67 -o "$work/one.mfx" || fail "lib extract"
[[ $(stat -c %s "$work/one.mfx") == 209 ]] || fail "lib extract wrote $(stat -c %s "$work/one.mfx") bytes"

# Bad input: one line on stderr, status 2, nothing written or sent.
head -c 2003 "$lib" > "$work/short.xpl"
{ cat "$lib"; printf '\x80'; head -c 2003 "$lib"; } > "$work/high.xpl"
cp "$work/short.xpl" "$work/short-before.xpl"
bad=(
  "lib list $work/short.xpl"
  "lib list $work/high.xpl"
  "lib send $lib 2 --virtual"
  "lib send $lib 1 --mode rhythm --virtual"
  "lib send $lib 1 --what tone:5:1 --virtual"
  "lib add $work/short.xpl --mode patch --virtual"
  "lib extract $lib 0 -o $work/none.xpl"
)
for args in "${bad[@]}"; do
  set +e
  err=$("$cli" $args "${d[@]}" 2>&1 >/dev/null); status=$?
  set -e
  [[ $status == 2 ]] || fail "'$args' exited $status"
  [[ $(wc -l <<<"$err") == 1 ]] || fail "'$args' said: $err"
done
cmp -s "$work/short.xpl" "$work/short-before.xpl" || fail "lib add changed a refused file"
[[ ! -e "$work/none.xpl" ]] || fail "lib extract wrote for a bad entry number"
echo ok
