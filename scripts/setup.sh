#!/usr/bin/env bash
# Installs what the build needs on a Debian machine, only what is missing.
set -euo pipefail
packages=(build-essential cmake ninja-build pkg-config ccache
          qt6-base-dev librtmidi-dev libgtest-dev libgmock-dev libbenchmark-dev
          fonts-dejavu-core xvfb xauth libxml2-utils
          clang libclang-rt-dev dpkg-dev desktop-file-utils appstream)
# The JACK server for the real-port tests. The two go in one command: jackd2
# alone makes apt remove librtmidi-dev, whose JACK dependency then falls back
# to the conflicting libjack-dev.
jack=(jackd2 libjack-jackd2-dev)
installed() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q 'install ok installed'; }
missing=()
for p in "${packages[@]}"; do installed "$p" || missing+=("$p"); done
jack_missing=0
for p in "${jack[@]}"; do installed "$p" || jack_missing=1; done
[ ${#missing[@]} -eq 0 ] && [ $jack_missing -eq 0 ] && exit 0
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
install() { $sudo apt-get install -y -q "$@" || { $sudo apt-get update -q && $sudo apt-get install -y -q "$@"; }; }
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  install "${missing[@]}"
fi
if [ $jack_missing -eq 1 ]; then
  echo "Installing: ${jack[*]}"
  install --no-install-recommends "${jack[@]}" librtmidi-dev
fi
