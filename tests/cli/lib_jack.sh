# JACK for the real-port scripts: a server of their own (dummy driver) and
# `melkora-cli instrument` on it. The caller sets $cli and $work, defines
# fail and skip, and keeps the pids to end in its clean-up.

command -v jackd >/dev/null || skip "no jackd"
# Server names come from a small fixed set, shared with the other real-port
# tests: a server killed without its clean-up keeps its entry in JACK's
# registry of eight servers, and only a later server of the same name
# reclaims it.
start_jack() {
  for slot in 0 1 2 3 4 5 6 7; do
    server="melkora-test-$slot"
    jackd -S --no-realtime -n "$server" -d dummy -r 48000 -p "${JACK_PERIOD:-64}" >"$work/jackd.log" 2>&1 &
    jack=$!
    sleep 0.3
    kill -0 "$jack" 2>/dev/null && return 0
    wait "$jack" 2>/dev/null || true
    grep -q "Too many servers" "$work/jackd.log" &&
      skip "JACK's registry of eight servers is full, of servers that may have ended without clean-up: start and stop jackd once under each name it holds (strings /dev/shm/jack-shm-registry)"
  done  # a server of this name runs: the next name
}
start_jack
export JACK_DEFAULT_SERVER=$server

# Starts the instrument with the given options and waits for the port name
# on its first line; its pid lands in $instrument.
start_instrument() {
  local out=$1; shift
  for _ in $(seq 50); do
    kill -0 "$jack" 2>/dev/null || skip "jackd ended: $(tail -3 "$work/jackd.log")"
    # A file left by an earlier instrument would read as this one's port name
    # before the new process has emptied it (and before it catches SIGTERM).
    rm -f "$out"
    "$cli" instrument "$@" >"$out" 2>>"$work/instrument.err" &
    instrument=$!
    for _ in $(seq 20); do
      [ -s "$out" ] && return 0
      kill -0 "$instrument" 2>/dev/null || break
      sleep 0.1
    done
    wait "$instrument" 2>/dev/null || true
    sleep 0.2  # the server is not accepting clients yet
  done
  skip "the instrument found no JACK server"
}
# Ends the instrument with SIGTERM and checks it exits 0 within ten seconds.
stop_instrument() {
  kill -TERM "$instrument"
  for _ in $(seq 100); do
    kill -0 "$instrument" 2>/dev/null || break
    sleep 0.1
  done
  kill -0 "$instrument" 2>/dev/null && { kill -KILL "$instrument"; fail "the instrument did not end on SIGTERM"; }
  local s=0
  wait "$instrument" || s=$?
  [ "$s" = 0 ] || fail "the instrument exited $s on SIGTERM"
}
