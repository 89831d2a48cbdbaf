#!/usr/bin/env bash
# melkora-cli instrument on real MIDI ports, as a user runs it: a JACK server
# of the test's own (dummy driver), the instrument on it, and identify and
# receive through --port giving what the in-process instrument gives.
# Exits 77 (skipped) when JACK cannot start, unless CI is set.
set -euo pipefail
cli=$1
work=$(mktemp -d)
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill -TERM "$p" 2>/dev/null || true; done
  for p in "${pids[@]}"; do wait "$p" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*"; exit 1; }
skip() {
  case "${CI:-}" in ""|0|false) echo "SKIPPED: $* (real-port tests need the Debian package jackd2)"; exit 77;; esac
  fail "CI needs a JACK server for the real-port tests: $*"
}

# With no MIDI system that makes virtual ports: one clear line, exit 1.
status=0
JACK_DEFAULT_SERVER="none-$$" "$cli" instrument --name T >"$work/none.out" 2>"$work/none.err" || status=$?
[ "$status" = 1 ] || fail "instrument without a MIDI system exited $status"
grep -q '^melkora-cli instrument: no MIDI system here can make virtual ports' "$work/none.err" ||
  fail "instrument without a MIDI system said: $(cat "$work/none.err")"

source "$(dirname "$0")/lib_jack.sh"
pids+=("$jack")

# The receives compare the instrument's start content; its memory is then
# loaded from random 7-bit bytes and saved again at SIGTERM.
for model in XV-88 XV-3080; do
  start_instrument "$work/inst-$model.out" --name "XV $model" --verbose
  pids+=("$instrument")
  [ "$(head -1 "$work/inst-$model.out")" = "XV $model" ] || fail "first line: $(head -1 "$work/inst-$model.out")"

  title=$("$cli" identify --port "XV $model" --data-dir "$work/d" 2>/dev/null)
  [ "$title" = "MIDI OK - Roland XV-5080, Soft Ver.01.00 *** Dev. ID: 17" ] || fail "identify on $model: $title"
  grep -q '^in  F0 7E 7F 06 01 F7 (6 bytes)$' "$work/inst-$model.out" || fail "--verbose did not show the identity request"

  for what in all-user buffer; do
    "$cli" receive --what "$what" --model "$model" --port "XV $model" -o "$work/ports-$model-$what" >"$work/r.log" 2>&1 ||
      fail "receive $what on $model over the ports: $(tail -3 "$work/r.log")"
    "$cli" receive --what "$what" --model "$model" --virtual -o "$work/virtual-$model-$what" >"$work/r.log" 2>&1 ||
      fail "receive $what on $model in-process: $(tail -3 "$work/r.log")"
    cmp -s "$work/ports-$model-$what" "$work/virtual-$model-$what" ||
      fail "receive $what on $model over the ports differs from the in-process receive"
  done
  stop_instrument

  size=$([ "$model" = XV-88 ] && echo 442057 || echo 426825)
  ext=$([ "$model" = XV-88 ] && echo x88 || echo _xv)
  head -c "$size" /dev/urandom | tr '\200-\377' '\000-\177' >"$work/user.$ext"
  start_instrument "$work/inst-save.out" --name "XV save" --model "$model" --virtual-load "$work/user.$ext" \
    --virtual-save "$work/saved.$ext"
  pids+=("$instrument")
  stop_instrument
  cmp -s "$work/user.$ext" "$work/saved.$ext" || fail "the instrument did not save the memory it was loaded with ($model)"
done

# SIGTERM in the middle of a transfer: the receive reports the missing
# answer and exits non-zero after its wait; the instrument exits 0.
start_instrument "$work/inst-wire.out" --name "XV wire" --wire
pids+=("$instrument")
"$cli" receive --what all-user --port "XV wire" -o "$work/cut.x88" >"$work/cut.log" 2>&1 &
receive=$!
pids+=("$receive")
for _ in $(seq 100); do
  grep -q '^receiving 2/' "$work/cut.log" && break
  sleep 0.1
done
grep -q '^receiving 2/' "$work/cut.log" || fail "the receive did not start: $(tail -3 "$work/cut.log")"
stop_instrument
status=0
wait "$receive" || status=$?
[ "$status" = 4 ] || fail "receive exited $status after the instrument ended"
grep -q 'the instrument stopped answering' "$work/cut.log" || fail "receive said: $(tail -2 "$work/cut.log")"
[ ! -e "$work/cut.x88" ] || fail "a cut receive wrote its file"
echo "real-port command-line tests passed on JACK server $server"
