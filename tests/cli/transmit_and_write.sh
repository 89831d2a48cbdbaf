#!/usr/bin/env bash
# melkora-cli transmit and write against the virtual instrument. For each
# --what a data file of random valid content goes into a blank instrument;
# the bytes of blocks the chain does not send are left zero in the input
# (the tone blocks a patch's structure leaves out, performance parts 17..32,
# the patches and rhythm sets no part selects, the system block), so the
# file the instrument saves back must equal the input byte for byte. Then a
# write job from patch mode to user patch 17.
set -euo pipefail
cli=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

python3 - "$work" <<'PY'
import random, sys
work = sys.argv[1]
rng = random.Random(15)
PERF, PATCH, RHYTHM, KBD = 1581, 2004, 17282, 238
def rand(n): return bytearray(rng.randrange(128) for _ in range(n))
def perf(msbs=None):
    r = rand(PERF)
    r[525 + 16 * 33:] = bytes(PERF - 525 - 16 * 33)          # parts 17..32 are not sent
    for p, msb in enumerate(msbs or []): r[525 + p * 33 + 4] = msb
    return r
def patch(structure):
    r = rand(PATCH)
    r[13] = structure
    if structure == 0: r[948:] = bytes(PATCH - 948)           # no split keys
    else: r[359:948] = bytes(948 - 359)                        # no tone mix table, no tones
    return r
def rhythm(): return rand(RHYTHM)
def write(name, parts):
    data = b"".join(parts)
    open(f"{work}/{name}", "wb").write(data)
    open(f"{work}/blank-{name}", "wb").write(bytes(len(data)))
perfs = [perf() for _ in range(64)]
kbds = [rand(KBD) for _ in range(64)]
patches = [patch(n % 3 == 0) for n in range(128)]
rhythms = [rhythm() for _ in range(4)]
write("bank.88p", perfs + kbds)
write("bank.xbt", patches)
write("bank.xbr", rhythms)
write("all.x88", perfs + patches + rhythms + [bytes(1)] + kbds)
# The buffer: parts 1..16 play a patch, a rhythm set or nothing by their bank select.
msbs = [rng.choice([87, 89, 91, 121, 86, 88, 90, 120, 0, 5]) for _ in range(16)]
slots_patch = [patch(p % 2) if m in (87, 89, 91, 121) else bytes(PATCH) for p, m in enumerate(msbs)] + [bytes(PATCH)] * 17
slots_rhythm = [rhythm() if m in (86, 88, 90, 120) else bytes(RHYTHM) for m in msbs] + [bytes(RHYTHM)] * 17
write("buffer.xb8", [bytes(447), perf(msbs)] + slots_patch + slots_rhythm + [bytes(1), rand(KBD)])
PY

for case in "performance-bank bank.88p" "patch-bank bank.xbt" "rhythm-bank bank.xbr" "all-user all.x88" "buffer buffer.xb8"; do
  set -- $case
  out=$("$cli" transmit --what "$1" -i "$work/$2" --virtual --virtual-load "$work/blank-$2" --virtual-save "$work/back-$2") \
    || fail "transmit $1 failed: $out"
  grep -q '^sent [1-9]' <<<"$out" || fail "transmit $1 printed: $out"
  cmp -s "$work/$2" "$work/back-$2" || fail "transmit $1: the instrument holds other bytes ($(cmp "$work/$2" "$work/back-$2" || true))"
done

# A file of another length is refused with nothing sent.
set +e
msg=$("$cli" transmit --what patch-bank -i "$work/bank.xbr" --virtual 2>&1 >/dev/null); status=$?
set -e
[ $status = 2 ] || fail "transmit of a file of the wrong kind exited $status: $msg"

# Write from patch mode to user patch 17: the instrument's own mode patch (the
# demo content) goes to its user patch 17, and the editor's user image follows.
out=$("$cli" write --what patch --to 17 --virtual --virtual-load "$work/all.x88" --virtual-save "$work/after.x88" \
  --data-dir "$work/d") || fail "write failed: $out"
[ "$(tail -1 <<<"$out")" = "USER:017: written and verified" ] || fail "write printed: $out"
"$cli" transmit --what buffer -i "$work/buffer.xb8" --virtual --virtual-save "$work/inst.xb8" >/dev/null
held() { od -An -tu1 -v -j "$2" -N"$3" "$1" | tr -s ' \n' ' ' | sed 's/^ //;s/ $//'; }
mode_patch=$(held "$work/inst.xb8" $((2028 + 32 * 2004)) 2004)
[ "$(wc -w <<<"$mode_patch")" = 2004 ] || fail "cannot read the instrument's mode patch"
[ "$(held "$work/after.x88" $((101184 + 16 * 2004)) 2004)" = "$mode_patch" ] || fail "user patch 17 is not the mode patch"
[ "$(held "$work/d/userx88.dat" $((101184 + 16 * 2004)) 2004)" = "$mode_patch" ] || fail "the editor's user image lacks the written patch"

# The journal: the write is listed with what it replaced, and restoring it
# writes user patch 17's old content back (itself a journaled write).
old_patch=$(held "$work/all.x88" $((101184 + 16 * 2004)) 2004)
list=$("$cli" writes list --data-dir "$work/d")
[ "$(wc -l <<<"$list")" = 1 ] || fail "writes list: $list"
IFS=$'\t' read -r n time kind slot oldname newname <<<"$list"
[ "$n $kind $slot" = "1 patch USER:017" ] || fail "writes list: $list"
shown=$("$cli" writes show 1 --data-dir "$work/d" | tail -n +2)
# After the write's own line, one line a parameter: block, the parameter's name, old -> new.
[ -n "$shown" ] && ! grep -Evq $'^(Common|MFX|Chorus|Reverb|Tone Mix Table|Tone [1-4]|Split Key [0-9]+)\t[^\t]+\t.+ -> .+$' \
  <<<"$shown" || fail "writes show: $shown"
if [ "$oldname" != "$newname" ]; then
  grep -qF "$(printf "Common\tPatch Name\t'")" <<<"$shown" || fail "writes show does not name the rename: $shown"
  grep -qF "' -> '$newname" <<<"$shown" || fail "writes show does not give the new name: $shown"
fi
out=$("$cli" writes restore 1 --virtual --virtual-load "$work/after.x88" --virtual-save "$work/restored.x88" \
  --data-dir "$work/d") || fail "writes restore failed: $out"
[ "$(tail -1 <<<"$out")" = "USER:017: written and verified" ] || fail "writes restore printed: $out"
[ "$(held "$work/restored.x88" $((101184 + 16 * 2004)) 2004)" = "$old_patch" ] || fail "restore did not bring user patch 17 back"
[ "$("$cli" writes list --data-dir "$work/d" | cut -f1 | tr '\n' ' ')" = "2 1 " ] || fail "the restore was not journaled"
set +e
"$cli" writes show 9 --data-dir "$work/d" >/dev/null 2>&1; status=$?
set -e
[ $status = 2 ] || fail "writes show of a missing entry exited $status"
echo ok
