#!/usr/bin/env bash
# Sets up, builds and runs every test: the full build, then the model tests
# again under AddressSanitizer and UndefinedBehaviorSanitizer (built with
# clang, which in the same build folder builds the fuzz harnesses, each run
# for a short time as a test), and the real-port tests under
# ThreadSanitizer. The real-port tests start JACK
# servers of their own; they are skipped where JACK cannot start, unless CI
# is set.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
jobs=$(nproc)
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j"$jobs"
ctest --test-dir build --output-on-failure -j"$jobs"
# One sanitizer build for the model tests and the fuzz harnesses; without
# clang the model tests alone, built with the default compiler.
fuzz=()
if command -v clang++ >/dev/null; then
  fuzz=(-DCMAKE_CXX_COMPILER=clang++ -DMELKORA_FUZZ=ON)
else
  echo "clang++ not found: the fuzz harnesses are not built or run"
fi
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DMELKORA_MODEL_ONLY=ON -DMELKORA_SANITIZE=ON -DMELKORA_BENCH=OFF "${fuzz[@]}"
cmake --build build-asan -j"$jobs"
ctest --test-dir build-asan --output-on-failure -j"$jobs"
cmake -S . -B build-tsan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMELKORA_MODEL_ONLY=ON -DMELKORA_TSAN=ON -DMELKORA_BENCH=OFF
cmake --build build-tsan -j"$jobs" --target melkora_realport_tests
TSAN_OPTIONS="suppressions=$PWD/tests/tsan.supp" build-tsan/melkora_realport_tests
