#!/usr/bin/env bash
# Builds one fuzz harness and runs it: scripts/fuzz.sh TARGET [SECONDS] [LIBFUZZER OPTIONS...]
# TARGET is a harness of fuzz/ without its "fuzz_" (dispatch, syx_file,
# data_file, settings, name_files, library_files, write_journal); SECONDS
# defaults to 60. The harnesses live in the sanitizer build folder
# build-asan (clang, AddressSanitizer, UndefinedBehaviorSanitizer), which
# the test command builds too. Extra options go to libFuzzer, for example
# -jobs=2 -workers=2 for two processes, or -runs=N.
set -euo pipefail
cd "$(dirname "$0")/.."
if [ $# -lt 1 ]; then
  echo "usage: scripts/fuzz.sh TARGET [SECONDS] [LIBFUZZER OPTIONS...]" >&2
  echo "targets: $(cd fuzz && ls fuzz_*.cpp | sed 's/^fuzz_//; s/\.cpp$//' | tr '\n' ' ')" >&2
  exit 2
fi
target=fuzz_${1#fuzz_}
if [ ! -f "fuzz/$target.cpp" ]; then
  echo "scripts/fuzz.sh: no harness fuzz/$target.cpp" >&2
  exit 2
fi
seconds=${2:-60}
shift $(( $# >= 2 ? 2 : 1 ))
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_COMPILER=clang++ -DMELKORA_MODEL_ONLY=ON \
  -DMELKORA_SANITIZE=ON -DMELKORA_FUZZ=ON -DMELKORA_BENCH=OFF >/dev/null
cmake --build build-asan --target "$target"
exec fuzz/run.sh "build-asan/fuzz/$target" "$seconds" "$@"
