#!/usr/bin/env bash
# Copy and paste on the command line with the virtual instrument: a user
# patch written to another user location, a tone and a rhythm key pasted into
# the record being edited, a whole rhythm set pasted in 92 messages, and a
# patch refused in rhythm mode.
set -euo pipefail
cli=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
bytes() { od -An -tx1 -v -j "$2" -N "$3" "$1" | tr -s ' \n' ' '; }

# User patch 3 (row 2) written to user patch 10 (row 9): every block the
# patch's type sends, in the instrument and in the editor's user image.
out=$("$cli" copy patch --from user:2 --to user:9 --mode patch --virtual --virtual-save "$work/p.xbt" --data-dir "$work/d")
last=$(tail -n 1 <<<"$out")
[[ $last == CLIPBOARD$'\t'*$'\t'2004 ]] || fail "copy patch printed last: $last"
grep -q '^F0 41 10 00 10 12 30 09 00 00 ' <<<"$out" || fail "nothing was written to user patch 10"
same() {  # FILE1 OFFSET1 FILE2 OFFSET2 LENGTH
  [ "$(bytes "$1" "$2" "$5")" = "$(bytes "$3" "$4" "$5")" ]
}
# The instrument's patch 3 against patch 10 in the instrument and in the
# editor's user image.
check() {  # FILE BASE
  local a=$((2004 * 2)) b=$(($2 + 2004 * 9))
  local type=$(od -An -tu1 -j $((a + 13)) -N1 "$work/p.xbt" | tr -d ' ')
  same "$work/p.xbt" $a "$1" $b 359 || fail "$1: the heads differ"
  if [ "$type" = 0 ]; then same "$work/p.xbt" $((a + 359)) "$1" $((b + 359)) 589 || fail "$1: the tones differ"
  else same "$work/p.xbt" $((a + 948)) "$1" $((b + 948)) 1056 || fail "$1: the split keys differ"; fi
}
check "$work/p.xbt" 0
check "$work/d/userx88.dat" 101184

# Tone 1 of the patch-mode patch pasted into tone 3.
out=$("$cli" copy patch-tone --tone 1 --to-tone 3 --mode patch --virtual --data-dir "$work/d")
grep -q '^F0 41 10 00 10 12 1F 00 24 00 ' <<<"$out" || fail "the tone was not pasted to 1F 00 24 00: $out"
[ "$(tail -n 1 <<<"$out")" = $'CLIPBOARD\t\t137' ] || fail "copy patch-tone printed last: $(tail -n 1 <<<"$out")"

# The tone mix table has no name; --model is taken as by every command.
out=$("$cli" copy patch-tmt --mode patch --model XV-3080 --virtual --data-dir "$work/d")
[ "$(tail -n 1 <<<"$out")" = $'CLIPBOARD\t\t41' ] || fail "copy patch-tmt printed last: $(tail -n 1 <<<"$out")"

# Rhythm key 10 pasted into key 60 of the rhythm-mode set (buffer slot 32).
out=$("$cli" copy rhythm-key --key 10 --to-key 60 --mode rhythm --virtual --virtual-save "$work/r.xvb" --data-dir "$work/d")
grep -q '^F0 41 10 00 10 12 1F 11 08 00 ' <<<"$out" || fail "the key was not pasted to 1F 11 08 00"
set=$((68160 + 17282 * 32 + 298))
[ "$(bytes "$work/r.xvb" $((set + 193 * 10)) 193)" = "$(bytes "$work/r.xvb" $((set + 193 * 60)) 193)" ] ||
  fail "key 60 does not hold key 10"
name=$(dd if="$work/r.xvb" bs=1 skip=$((set + 193 * 10)) count=12 2>/dev/null | sed 's/ *$//')
[ "$(tail -n 1 <<<"$out")" = "CLIPBOARD"$'\t'"$name"$'\t'193 ] || fail "copy rhythm-key printed last: $(tail -n 1 <<<"$out")"

# A whole rhythm set goes back in 4 + 88 messages.
out=$("$cli" copy rhythm --mode rhythm --virtual --data-dir "$work/d")
[ "$(grep -c '^F0 41 10 00 10 12 1F 1' <<<"$out")" = 92 ] || fail "a rhythm set paste sent $(grep -c '^F0 41 10 00 10 12 1F 1' <<<"$out") messages"

set +e
"$cli" copy patch --mode rhythm --virtual --data-dir "$work/d" >/dev/null 2>&1; status=$?
set -e
[ $status = 2 ] || fail "a patch copy in rhythm mode exited $status"
echo ok
