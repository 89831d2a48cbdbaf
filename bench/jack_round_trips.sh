#!/usr/bin/env bash
# Round trips over real MIDI ports, run by hand (not a test): a JACK server of
# its own, `melkora-cli instrument` on it, and for each model RUNS times in a
# row a receive that must bring what the in-process instrument gives, then a
# transmit of other content and a receive that must bring that content back,
# byte for byte. The machine may be busy meanwhile; that is the point.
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
  start_instrument "$work/inst.out" --name "XV bench" --model "$model"
  pids+=("$instrument")
  "$cli" receive --what "$what" --model "$model" --virtual -o "$work/held.$e" >/dev/null
  LC_ALL=C tr '\000-\176\177' '\001-\177\000' <"$work/held.$e" >"$work/other.$e"
  for run in $(seq "$runs"); do
    t0=$(now)
    "$cli" receive --what "$what" --model "$model" --port "XV bench" -o "$work/got.$e" >"$work/log" 2>&1 ||
      fail "$model run $run: receive: $(tail -2 "$work/log")"
    cmp -s "$work/got.$e" "$work/held.$e" || fail "$model run $run: the receive brought other bytes"
    t1=$(now)
    # Each run sends what the instrument does not hold, so that every byte must travel.
    "$cli" transmit --what "$what" --model "$model" --port "XV bench" -i "$work/other.$e" >"$work/log" 2>&1 ||
      fail "$model run $run: transmit: $(tail -2 "$work/log")"
    t2=$(now)
    "$cli" receive --what "$what" --model "$model" --port "XV bench" -o "$work/got.$e" >"$work/log" 2>&1 ||
      fail "$model run $run: receive after the transmit: $(tail -2 "$work/log")"
    cmp -s "$work/got.$e" "$work/other.$e" || fail "$model run $run: the instrument holds other bytes than were sent"
    awk -v m="$model" -v r="$run" -v a="$t0" -v b="$t1" -v c="$t2" \
      'BEGIN { printf "%s run %d: receive %.1f s, transmit %.1f s, both byte-exact\n", m, r, b - a, c - b }' 
    mv "$work/other.$e" "$work/next.$e"; mv "$work/held.$e" "$work/other.$e"; mv "$work/next.$e" "$work/held.$e"
  done
  stop_instrument
done
echo "$runs runs of $what on both models over JACK server $server: all byte-exact"
