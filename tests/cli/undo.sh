#!/usr/bin/env bash
# melkora-cli edits, undo and redo across runs: an edit made by set is listed,
# undone in the images and the instrument, redone, and the journal says where
# it stands; nothing left to undo and bad arguments exit 2 with one line.
set -euo pipefail
cli=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
source "$(dirname "$0")/lib.sh"
at=$((66156 + 400 + 137 + 73))  # patch-mode tone 2 cutoff in the buffer image
byte() { od -An -tu1 -j "$at" -N1 "$1" | tr -d ' '; }

"$cli" set patch-tone 73 30 --mode patch --tone 2 --data-dir "$work/d" >/dev/null
"$cli" set patch-tone 73 90 --mode patch --tone 2 --data-dir "$work/d" >/dev/null
[ "$(byte "$work/d/buffx88.dat")" = 90 ] || fail "set did not store the cutoff"
edits=$("$cli" edits --data-dir "$work/d")
[ "$(wc -l <<<"$edits")" = 2 ] || fail "edits listed: $edits"
[ "$(tail -1 <<<"$edits")" = $'2*\tTone 2 Cutoff Frequency 30 -> 90' ] || fail "edits listed: $edits"

out=$("$cli" undo --virtual --virtual-save "$work/inst.xvb" --data-dir "$work/d")
[ "$out" = $'Undo Cutoff Frequency (Tone 2)\nF0 41 10 00 10 12 1F 00 22 49 1E 58 F7' ] || fail "undo printed: $out"
[ "$(byte "$work/d/buffx88.dat")" = 30 ] || fail "undo left the image at $(byte "$work/d/buffx88.dat")"
[ "$(byte "$work/inst.xvb")" = 30 ] || fail "the instrument holds $(byte "$work/inst.xvb")"
[ "$("$cli" edits --data-dir "$work/d" | cut -f1 | tr '\n' ' ')" = "1* 2 " ] || fail "the current point did not move"

"$cli" undo 5 --data-dir "$work/d" >/dev/null
[ "$(byte "$work/d/buffx88.dat")" = 0 ] || fail "undo 5 left $(byte "$work/d/buffx88.dat")"
refused "undo with nothing left" "$cli" undo --data-dir "$work/d"
grep -qx "melkora-cli undo: nothing to undo" <<<"$msg" || fail "undo said: $msg"
out=$("$cli" redo 2 --data-dir "$work/d")
[ "$(head -1 <<<"$out")" = "Redo Cutoff Frequency (Tone 2)" ] || fail "redo printed: $out"
[ "$(byte "$work/d/buffx88.dat")" = 90 ] || fail "redo 2 left $(byte "$work/d/buffx88.dat")"
refused "undo of a bad count" "$cli" undo x --data-dir "$work/d"
refused "redo with nothing undone" "$cli" redo --data-dir "$work/d"
echo ok
