#!/usr/bin/env bash
# Builds the Debian package of the two programs: build/package/melkora_*.deb.
# Installs what it needs with apt-get where missing (the build's packages,
# and lintian, which then lists its findings on the package), builds the two
# programs in build/ and packs what `cmake --install` installs.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
if ! command -v lintian >/dev/null; then
  sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  echo "Installing: lintian"
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q lintian ||
    { $sudo apt-get update -q && DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q lintian; }
fi
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j"$(nproc)" --target melkora melkora-cli melkora_resources melkora_man_pages
(cd build && cpack -G DEB)
deb=$(ls -t build/package/melkora_*.deb | head -n 1)
echo "Package: $deb"
echo "lintian:"
lintian --info "$deb" || true
