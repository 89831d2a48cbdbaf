#!/usr/bin/env bash
# The virtual instrument's faults on the command line. A missed, damaged or
# cut answer is asked for again, so the receive still brings the same bytes;
# an instrument that stops answering ends the receive with the no-answer
# message and no file. A bad --fault is one line on stderr and exit 2.
set -euo pipefail
cli=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
source "$(dirname "$0")/lib.sh"

"$cli" receive --what rhythm-bank --virtual -o "$work/clean.xbr" --data-dir "$work/d" >/dev/null
# Answer 10 is one of the rhythm bank's blocks.
for fault in drop:10 bad-checksum:10 cut:10 drop:10,cut:12,latency-us:2000; do
  "$cli" receive --what rhythm-bank --virtual --fault "$fault" -o "$work/got.xbr" --data-dir "$work/d" >/dev/null \
    2>"$work/retries" || fail "receive with $fault did not complete: $(cat "$work/retries")"
  grep -q 'asking again (2 of 3)$' "$work/retries" || fail "receive with $fault named no request asked again"
  cmp -s "$work/clean.xbr" "$work/got.xbr" || fail "receive with $fault brought other bytes"
  rm "$work/got.xbr"
done

# The identity answer and the system blocks come; then nothing.
set +e
err=$("$cli" receive --what patch-bank --virtual --fault stall-after:3 -o "$work/none.xbt" --data-dir "$work/d" 2>&1 >/dev/null)
status=$?
set -e
[ $status = 4 ] || fail "a receive from a stalled instrument exited $status"
grep -q '^melkora-cli receive: No answer for .*asking again (2 of 3)$' <<<"$err" || fail "no retry line: $err"
grep -q '^melkora-cli receive: No answer for .*nothing was written' <<<"$err" || fail "no no-answer message: $err"
[ ! -e "$work/none.xbt" ] || fail "a stalled receive wrote a file"

# --retries 0: the first missed answer ends the receive, with no line asking again.
set +e
err=$("$cli" receive --what patch-bank --virtual --fault stall-after:3 --retries 0 --timeout-ms 200 -o "$work/none.xbt" \
  --data-dir "$work/d" 2>&1 >/dev/null); status=$?
set -e
[ $status = 4 ] || fail "a receive without retries exited $status"
! grep -q 'asking again' <<<"$err" || fail "--retries 0 asked again: $err"
grep -q 'after 1 request;' <<<"$err" || fail "--retries 0 said: $err"
refused "a bad --retries" "$cli" receive --what patch-bank --virtual --retries x -o "$work/none.xbt"
refused "a bad --timeout-ms" "$cli" write --what patch --to 1 --virtual --timeout-ms 5

# A write to a protected instrument is reported and exits 3; an instrument
# that stops answering while the slot is read exits 4 and nothing is written.
set +e
err=$("$cli" write --what patch --to 9 --virtual --fault protect --data-dir "$work/d" 2>&1 >/dev/null); status=$?
set -e
[ $status = 3 ] || fail "a write to a protected instrument exited $status: $err"
grep -q 'USER:009 was not written: the instrument kept the old data; is its memory protect on?' <<<"$err" ||
  fail "protect said: $err"
set +e
err=$("$cli" write --what patch --to 9 --virtual --fault stall-after:12 --data-dir "$work/d" 2>&1 >/dev/null); status=$?
set -e
[ $status = 4 ] || fail "a write to a stalled instrument exited $status: $err"

# A verified transmit reads every record back: "verified" when the instrument
# holds them, exit 3 naming the records a protected instrument kept.
LC_ALL=C tr '\000-\176\177' '\001-\177\000' <"$work/clean.xbr" >"$work/other.xbr"  # every byte other
"$cli" transmit --what rhythm-bank -i "$work/other.xbr" --virtual --verify | grep -qx verified \
  || fail "a verified transmit did not say verified"
set +e
err=$("$cli" transmit --what rhythm-bank -i "$work/other.xbr" --virtual --verify --fault protect 2>&1 >/dev/null); status=$?
set -e
[ $status = 3 ] || fail "a verified transmit to a protected instrument exited $status: $err"
grep -q 'Transmitted, but 4 records differ: Rhythm Set 1, Rhythm Set 2, Rhythm Set 3, Rhythm Set 4' <<<"$err" \
  || fail "the protected transmit said: $err"
refused "a bad --gap-ms" "$cli" transmit --what rhythm-bank -i "$work/clean.xbr" --virtual --gap-ms 2000

# The identity answer waits for its latency, under the two seconds the tool waits.
"$cli" identify --virtual --fault latency-us:300000 | grep -q '^MIDI OK - ' || fail "identify with latency failed"

refused "an unknown fault" "$cli" receive --what patch-bank --virtual --fault jam:2 -o "$work/x.xbt" --data-dir "$work/d"
grep -q "unknown fault 'jam:2'" <<<"$msg" || fail "the message does not name the bad piece: $msg"
refused "a fault without a number" "$cli" bank --what patch --virtual --fault drop:0 --data-dir "$work/d"
grep -q "'drop:0'" <<<"$msg" || fail "the message does not name the bad piece: $msg"
refused "a fault with a port" "$cli" identify --port Nowhere --fault drop:1
refused "an input buffer without the wire" "$cli" transmit --what rhythm-bank -i "$work/clean.xbr" --virtual \
  --fault input-buffer:300
refused "a bad fault of the instrument" "$cli" instrument --fault cut:x
[ ! -e "$work/x.xbt" ] || fail "a refused receive wrote a file"
echo ok
