#!/usr/bin/env bash
# melkora-cli names-script, midnam and mixer as a user runs them: the script
# goes to settings line 8's path or -o FILE with CR LF line ends; the name
# document parses as XML with its banks; the mixer lists rows, shows a row
# without sending and drags the master.
set -euo pipefail
cli=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
d="$work/d"

# No path in the settings and no -o: exit 2, nothing written.
set +e
"$cli" names-script --data-dir "$d" >/dev/null 2>&1; status=$?
set -e
[ $status = 2 ] || fail "names-script without a path exited $status"

"$cli" names-script --model XV-3080 -o "$work/num.txt" --data-dir "$d" >/dev/null
"$cli" names-script --by-category -o "$work/cat.txt" --data-dir "$d" >/dev/null
[ "$(wc -l <"$work/num.txt")" = 679 ] || fail "numbered script has $(wc -l <"$work/num.txt") lines"
[ "$(wc -l <"$work/cat.txt")" = 704 ] || fail "category script has $(wc -l <"$work/cat.txt") lines"
[ "$(grep -c $'\r$' "$work/num.txt")" = 679 ] || fail "a line of the numbered script lacks CR LF"
[ "$(tail -c 7 "$work/cat.txt" | od -An -c | tr -s ' ')" = " [ e n d ] \r \n" ] || fail "the script does not end in [end] CR LF"
grep -qxF $'[device name]XV-3080\r' "$work/num.txt" || fail "no device name line"
grep -qxF $'[p2, 56, 121, 0] P377  Trumpet\r' "$work/num.txt" || fail "no trumpet line"
grep -qxF $'[p3, 56, 121, 0] P377  Trumpet\r' "$work/cat.txt" || fail "no trumpet line by category"

# Settings line 8 names the default path.
"$cli" names-script --data-dir "$d" -o "$work/first.txt" >/dev/null
ini="$d/melkora.ini"
[ -f "$ini" ] || fail "no settings file"
awk -v p="$work/line8.txt" 'NR == 9 { printf "%s\r\n", p; next } { print }' "$ini" >"$ini.new" && mv "$ini.new" "$ini"
[ "$("$cli" names-script --data-dir "$d")" = "$work/line8.txt" ] || fail "names-script did not use line 8"
cmp -s "$work/line8.txt" "$work/first.txt" || fail "the script at line 8's path differs"

# An unwritable path: exit 1 with the message.
set +e
msg=$("$cli" names-script -o "$work/num.txt/x.txt" --data-dir "$d" 2>&1); status=$?
set -e
[ $status = 1 ] || fail "an unwritable path exited $status"
grep -qF "Invalid Path - Use VedavAdiz to set new path to Cubase script" <<<"$msg" || fail "no message: $msg"

"$cli" midnam -o "$work/xv.midnam" --data-dir "$d"
if command -v xmllint >/dev/null; then
  xmllint --noout --nonet "$work/xv.midnam" || fail "the name document does not parse"
  for lsb in 64 65 66 67 68 69 70; do
    n=$(xmllint --nonet --xpath "count(//PatchBank[MIDICommands/ControlChange[@Control='0' and @Value='87'] and MIDICommands/ControlChange[@Control='32' and @Value='$lsb']]/PatchNameList/Patch)" "$work/xv.midnam")
    [ "$n" = 128 ] || fail "bank 87/$lsb holds $n patches"
  done
  n=$(xmllint --nonet --xpath "count(//PatchBank[MIDICommands/ControlChange[@Control='0' and @Value='121']]/PatchNameList/Patch)" "$work/xv.midnam")
  [ "$n" = 256 ] || fail "the GM2 banks hold $n patches"
else
  echo "xmllint missing: the name document's parse is not checked"
fi
grep -qF 'Name="Trumpet" ProgramChange="56"' "$work/xv.midnam" || fail "no GM2 trumpet in the name document"

# Mixer: the rows, a row's values, a master drag.
rows=$("$cli" mixer tone --data-dir "$d")
[ "$(wc -l <<<"$rows")" = 121 ] || fail "mixer tone lists $(wc -l <<<"$rows") rows"
grep -qxF $'9\t9\tDelay Mode\t0\t3\t4' <<<"$rows" || fail "no Delay Mode row"
grep -qxF $'16\t17\tOutput Assign\t0\t6\t7' <<<"$rows" || fail "no XV-88 Output Assign row"
grep -qxF $'16\t17\tOutput Assign\t0\t9\t10' <<<"$("$cli" mixer tone --model XV-3080 --data-dir "$d")" || fail "no XV-3080 Output Assign row"
[ "$("$cli" mixer rhythm --data-dir "$d" | wc -l)" = 16 ] || fail "rhythm rows"
[ "$("$cli" mixer perf --data-dir "$d" | wc -l)" = 26 ] || fail "perf rows"

row=$(awk -F'\t' '$3 == "TVF Cutoff Freq" { print $1 }' <<<"$rows")
out=$("$cli" mixer tone "$row" --master 10 --data-dir "$d")
[ "$(head -4 <<<"$out")" = $'1\t0\t0\n2\t0\t0\n3\t0\t0\n4\t0\t0' ] || fail "the row showed: $out"
grep -qxF $'master\t74' <<<"$out" || fail "the master: $out"
[ "$(sed -n 6,9p <<<"$out")" = $'1\t10\t10\n2\t10\t10\n3\t10\t10\n4\t10\t10' ] || fail "after the master: $out"
[ "$(grep -c '^F0 41 10 00 10 12 1F 00 2[0246] 49 0A ' <<<"$out")" = 4 ] || fail "the four messages: $out"
# The edits were kept: a second look shows them, sending nothing.
[ "$("$cli" mixer tone "$row" --data-dir "$d")" = $'1\t10\t10\n2\t10\t10\n3\t10\t10\n4\t10\t10' ] || fail "not kept"
# With a MIDI choice the master move reaches the instrument.
"$cli" mixer tone "$row" --master 5 --virtual --virtual-save "$work/m.xvb" --data-dir "$d" >/dev/null
cutoff=$((2028 + 32 * 2004 + 400 + 73))  # tone 1's cutoff in the patch-mode patch; a tone is 137 bytes
for t in 0 1 2 3; do
  [ "$(od -An -tu1 -j $((cutoff + 137 * t)) -N1 "$work/m.xvb" | tr -d ' ')" = 15 ] || fail "the instrument lacks tone $((t + 1))'s cutoff"
done

for args in "nothing" "tone 121" "perf 3 --master 4" "tone 0 --master x" "rhythm 0 --key 88" "tone 0 --port" \
            "tone 0 --virtual-load $work/none.xvb --virtual"; do
  set +e
  "$cli" mixer $args --data-dir "$d" >/dev/null 2>&1; status=$?
  set -e
  [ $status = 2 ] || fail "mixer $args exited $status"
done
echo ok
