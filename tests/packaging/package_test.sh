#!/usr/bin/env bash
# The Debian package as a user gets it: packed from the build folder (no
# second build), unpacked into a temporary folder (nothing installed on the
# machine), its two programs run from another working folder and find their
# data; the desktop entry and the AppStream metainfo pass their validators.
# Usage: package_test.sh BUILD_FOLDER
set -euo pipefail
build=$(cd "$1" && pwd)
for tool in dpkg-deb cpack desktop-file-validate appstreamcli; do
  if ! command -v "$tool" >/dev/null; then
    echo "$tool is missing (scripts/setup.sh installs it)"
    [ -n "${CI:-}" ] && exit 1
    exit 77
  fi
done
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

cpack -G DEB --config "$build/CPackConfig.cmake" -B "$tmp/out" >"$tmp/cpack.log" 2>&1 ||
  { cat "$tmp/cpack.log"; fail "cpack did not make the package"; }
deb=$(ls "$tmp"/out/melkora_*.deb)
version=$(dpkg-deb -f "$deb" Version)
depends=$(dpkg-deb -f "$deb" Depends)
echo "$(basename "$deb"): Depends: $depends"
# The dependencies come from the libraries the programs link.
for lib in libqt6widgets6 librtmidi libc6; do
  [[ $depends == *"$lib"* ]] || fail "Depends does not name $lib"
done
dpkg-deb -x "$deb" "$tmp/root"
usr=$tmp/root/usr
for f in bin/melkora bin/melkora-cli share/melkora/waves_int.txt share/melkora/help/melkora.html \
         share/applications/melkora.desktop share/metainfo/org.melkora.Melkora.metainfo.xml \
         share/mime/packages/melkora.xml share/icons/hicolor/48x48/apps/melkora.png \
         share/icons/hicolor/scalable/apps/melkora.svg share/man/man1/melkora.1.gz share/man/man1/melkora-cli.1.gz \
         share/bash-completion/completions/melkora-cli share/doc/melkora/copyright; do
  [ -e "$usr/$f" ] || fail "the package has no /usr/$f"
done
[ ! -e "$usr/bin/resources" ] || fail "the package has a resources folder beside the programs"
gzip -t "$usr/share/man/man1/melkora.1.gz" "$usr/share/man/man1/melkora-cli.1.gz"
zcat "$usr/share/doc/melkora/changelog.Debian.gz" | head -n 1 | grep -qF "melkora ($version)" ||
  fail "the change log's newest entry is not version $version"

desktop-file-validate "$usr/share/applications/melkora.desktop" || fail "desktop-file-validate"
# Every type the desktop entry opens is a standard one or one the package defines.
for type in $(sed -n 's/^MimeType=//p' "$usr/share/applications/melkora.desktop" | tr ';' ' '); do
  grep -q "<mime-type type=\"$type\">" "$usr/share/mime/packages/melkora.xml" || fail "no file type $type"
done
if command -v xmllint >/dev/null; then xmllint --noout "$usr/share/mime/packages/melkora.xml"; fi
appstreamcli validate --no-net "$usr/share/metainfo/org.melkora.Melkora.metainfo.xml" || fail "appstreamcli validate"
grep -q "<release version=\"${version%-*}\"" "$usr/share/metainfo/org.melkora.Melkora.metainfo.xml" ||
  fail "the metainfo has no release entry for version ${version%-*}"

# The programs, run from a folder of their own with no data beside them.
mkdir "$tmp/elsewhere"
cd "$tmp/elsewhere"
out=$("$usr/bin/melkora-cli" --version)
echo "$out"
[[ $out == "melkora-cli ${version%-*}"* ]] || fail "melkora-cli --version printed '$out'"
# The patch-name script reads the program's name lists.
"$usr/bin/melkora-cli" names-script -o "$tmp/script.txt" --data-dir "$tmp/cli-data" >/dev/null ||
  fail "melkora-cli names-script did not find the program's name lists"
grep -q "RS Piano" "$tmp/script.txt" || fail "the patch-name script lacks the first preset name"
out=$(QT_QPA_PLATFORM=offscreen "$usr/bin/melkora" --version)
[[ $out == "melkora ${version%-*}"* ]] || fail "melkora --version printed '$out'"
QT_QPA_PLATFORM=offscreen "$usr/bin/melkora" --screenshots "$tmp/shots" --data-dir "$tmp/editor-data" \
  >"$tmp/shots.txt" 2>"$tmp/shots.err" || { cat "$tmp/shots.err"; fail "melkora --screenshots failed"; }
if grep "is missing" "$tmp/shots.err"; then fail "the editor did not find its data"; fi
[ -s "$tmp/shots/help.png" ] || fail "no picture of the help window"
echo "$(wc -l <"$tmp/shots.txt") pictures; the programs found their data"
