#!/usr/bin/env bash
# The editor ended by SIGTERM, SIGHUP or SIGINT (a logout, a shutdown, Ctrl+C)
# saves as File > Exit does and frees its data folder for the next start.
# The built-in instrument's memory is saved with it and comes back on the next
# start; a damaged saved memory does not keep the editor from starting.
set -euo pipefail
app=$1
work=$(mktemp -d)
data=$work/data
pid=
trap 'if [ -n "$pid" ]; then kill -KILL "$pid" 2>/dev/null || true; fi; rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
export QT_QPA_PLATFORM=offscreen

# Starts the editor on the data folder; it runs once it holds the folder's
# lock (a refused start would not), and its window is up after the splash.
start() {
  "$app" --data-dir "$data" >"$work/log" 2>&1 &
  pid=$!
  for _ in $(seq 600); do
    [ "$(head -n1 "$data/melkora.lock" 2>/dev/null)" = "$pid" ] && break
    kill -0 "$pid" 2>/dev/null || fail "the editor ended at its start: $(cat "$work/log")"
    sleep 0.1
  done
  [ "$(head -n1 "$data/melkora.lock" 2>/dev/null)" = "$pid" ] || fail "the editor does not hold its data folder"
  sleep 2
}
# Ends the editor with a signal, which must end it as File > Exit does.
end() {
  kill -"$1" "$pid"
  set +e
  wait "$pid"
  status=$?
  set -e
  pid=
  [ $status = 0 ] || fail "SIG$1 ended the editor with status $status: $(cat "$work/log")"
  [ ! -e "$data/melkora.lock" ] || fail "SIG$1 left the data folder locked"
}
name_at() { dd if="$1" bs=1 skip="$2" count=12 2>/dev/null; }
user_file=$data/virtual_instrument.x88
patch1=$((64 * 1581))  # user patch 1's name in the user data file

start
end TERM
for f in melkora.ini userx88.dat buffx88.dat XV_88set.dat; do
  [ -s "$data/$f" ] || fail "SIGTERM did not save $f"
done
[ "$(stat -c %s "$user_file")" = $((426825 + 64 * 238)) ] || fail "the instrument's user memory was not saved"
[ "$(stat -c %s "$data/virtual_instrument.xb8")" = $((638467 + 238)) ] || fail "the instrument's buffer was not saved"

# A name written into the instrument's saved memory is there after the next run.
printf 'Kept By Sig ' | dd of="$user_file" bs=1 seek=$patch1 conv=notrunc 2>/dev/null
touch -d '2001-01-01' "$data/melkora.ini"
start
end HUP
[ "$(name_at "$user_file" $patch1)" = "Kept By Sig " ] || fail "the instrument forgot user patch 1"
[ -n "$(find "$data/melkora.ini" -newermt 2002-01-01)" ] || fail "SIGHUP did not save the settings"

# A damaged saved memory: the editor starts, ends and saves the factory content.
head -c 1000 "$user_file" >"$work/short" && mv "$work/short" "$user_file"
start
end INT
[ "$(stat -c %s "$user_file")" = $((426825 + 64 * 238)) ] || fail "the damaged memory was not replaced"
[ "$(name_at "$user_file" $patch1)" != "Kept By Sig " ] || fail "the damaged memory was used"
[ "$(name_at "$user_file" $patch1 | tr -d ' ')" != "" ] || fail "the factory names are missing"
echo ok
