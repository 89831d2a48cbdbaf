#!/usr/bin/env bash
# A bank window's rows on the command line: a user patch renamed on the
# virtual instrument shows its name on the next run; choosing a row prints
# the bank select it sends; the user names come in from the instrument;
# a row or bank that does not exist, or no MIDI choice, exits 2.
set -euo pipefail
cli=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
d="$work/d"

out=$("$cli" bank --what patch --rename 5 Pad --virtual --data-dir "$d")
[ "$(echo "$out" | head -1)" = "F0 41 10 00 10 12 30 05 00 00 50 61 64 20 20 20 20 20 20 20 20 20 16 F7" ] ||
  fail "rename printed: $(echo "$out" | head -1)"
row=$("$cli" bank --what patch --virtual --data-dir "$d" | sed -n 6p)
[ "$(echo "$row" | cut -f1-3)" = $'USER\t006\tPad' ] || fail "row 5 reads '$row'"
[ "$("$cli" bank --what patch --virtual --data-dir "$d" | wc -l)" = 128 ] || fail "the user bank has not 128 rows"

# GM2 sound 129 is the first row of GM-2; performance 35 of the preset banks is PR-B 004.
[ "$("$cli" bank --what patch --bank GM-2 --select 0 --virtual --data-dir "$d" | head -1)" = \
  "F0 41 10 00 10 12 00 00 00 12 79 00 3C 39 F7" ] || fail "GM-2 row 0"
[ "$("$cli" bank --what performance --bank PSET --select 35 --virtual --data-dir "$d" | head -1)" = \
  "F0 41 10 00 10 12 00 00 00 0E 55 41 03 59 F7" ] || fail "performance 35"
out=$("$cli" bank --what rhythm --bank GM --select 4 --virtual --data-dir "$d")
[ "$(echo "$out" | head -1)" = "F0 41 10 00 10 12 00 00 00 12 78 00 19 5D F7" ] || fail "rhythm GM row 4"
[ "$(echo "$out" | sed -n 6p | cut -f1,2)" = $'GM\t05' ] || fail "rhythm GM row 4 reads '$(echo "$out" | sed -n 6p)'"

# Names received from the instrument; 64 performances, number and name.
out=$("$cli" bank --what rhythm --receive-names --virtual --data-dir "$work/e")
[ "$(echo "$out" | wc -l)" = 4 ] || fail "four user rhythm sets: $out"
[ -n "$(echo "$out" | head -1 | cut -f3)" ] || fail "no name received: $out"
out=$("$cli" bank --what performance --virtual --data-dir "$work/e")
[ "$(echo "$out" | wc -l)" = 64 ] && [ "$(echo "$out" | tail -1 | cut -f1)" = 064 ] || fail "performances: $out"

before=$(md5sum "$d/userx88.dat")
for bad in "--bank PSET --virtual" "--select 128 --virtual" "--bank PR-A --rename 1 X --virtual" "--rename 3 P♪d --virtual" "--select 1"; do
  set +e
  # shellcheck disable=SC2086
  "$cli" bank --what patch $bad --data-dir "$d" >/dev/null 2>&1; status=$?
  set -e
  [ $status = 2 ] || fail "bank --what patch $bad exited $status"
done
[ "$before" = "$(md5sum "$d/userx88.dat")" ] || fail "a refused command changed the user image"
echo ok
