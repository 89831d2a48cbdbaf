#!/usr/bin/env bash
# Round trips over real MIDI ports, run by hand (not a test): a JACK server of
# its own, `melkora-cli instrument` on it, and for each model RUNS times in a
# row a receive, a transmit of other content and a receive again, each of
# which must give, byte for byte, what the same transfers give against the
# in-process instrument. The machine may be busy meanwhile; that is the point.
#
#   bench/jack_round_trips.sh build/melkora-cli [RUNS=10] [WHAT=all-user]
#
# WHAT is a transmit choice (all-user, patch-bank, rhythm-bank, ...). An
# All User transmit keeps to the cable's 31,250 baud: about 140 s a run.
# JACK_PERIOD sets the server's period in frames (64).
set -euo pipefail
cli=$(realpath "$1")
runs=${2:-10}
what=${3:-all-user}
work=$(mktemp -d)
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill -TERM "$p" 2>/dev/null || true; done
  for p in "${pids[@]}"; do wait "$p" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*"; exit 1; }
skip() { echo "cannot run: $*"; exit 77; }
source "$(dirname "$0")/../tests/cli/lib_jack.sh"
pids+=("$jack")

ext() { case "$what" in
  all-user) [ "$1" = XV-88 ] && echo x88 || echo _xv;;
  performance-bank) echo xbp;; patch-bank) echo xbt;; rhythm-bank) echo xbr;; buffer) echo xpf;;
  *) fail "unknown choice $what";; esac; }

now() { date +%s.%N; }
for model in XV-88 XV-3080; do
  e=$(ext "$model")
  whole=$([ "$model" = XV-88 ] && echo x88 || echo _xv)
  start_instrument "$work/inst.out" --name "XV bench" --model "$model"
  pids+=("$instrument")
  # The same transfers against the in-process instrument give what the ports
  # must give: its memory follows the other instrument's in state.$whole.
  "$cli" receive --what "$what" --model "$model" --virtual -o "$work/held.$e" >/dev/null
  "$cli" transmit --what "$what" --model "$model" --virtual -i "$work/held.$e" --virtual-save "$work/state.$whole" >/dev/null
  for run in $(seq "$runs"); do
    t0=$(now)
    "$cli" receive --what "$what" --model "$model" --port "XV bench" -o "$work/got.$e" >"$work/log" 2>&1 ||
      fail "$model run $run: receive: $(tail -2 "$work/log")"
    cmp -s "$work/got.$e" "$work/held.$e" || fail "$model run $run: the receive brought other bytes"
    # Each run sends other bytes than the instrument holds, so that every record changes.
    LC_ALL=C tr '\000-\176\177' '\001-\177\000' <"$work/held.$e" >"$work/other.$e"
    t1=$(now)
    "$cli" transmit --what "$what" --model "$model" --port "XV bench" -i "$work/other.$e" >"$work/log" 2>&1 ||
      fail "$model run $run: transmit: $(tail -2 "$work/log")"
    t2=$(now)
    "$cli" transmit --what "$what" --model "$model" --virtual --virtual-load "$work/state.$whole" -i "$work/other.$e" \
      --virtual-save "$work/state.$whole" >/dev/null
    "$cli" receive --what "$what" --model "$model" --virtual --virtual-load "$work/state.$whole" -o "$work/held.$e" >/dev/null
    "$cli" receive --what "$what" --model "$model" --port "XV bench" -o "$work/got.$e" >"$work/log" 2>&1 ||
      fail "$model run $run: receive after the transmit: $(tail -2 "$work/log")"
    cmp -s "$work/got.$e" "$work/held.$e" ||
      fail "$model run $run: the instrument holds other bytes than the transmit gives ($(cmp -l "$work/got.$e" "$work/held.$e" | wc -l) bytes, from offset $(cmp "$work/got.$e" "$work/held.$e" | awk '{print $5}'))"
    awk -v m="$model" -v r="$run" -v a="$t0" -v b="$t1" -v c="$t2" \
      'BEGIN { printf "%s run %d: receive %.1f s, transmit %.1f s, both byte-exact\n", m, r, b - a, c - b }'
  done
  stop_instrument
done
echo "$runs runs of $what on both models over JACK server $server: all byte-exact"
