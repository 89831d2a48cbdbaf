#!/usr/bin/env bash
# Runs one fuzz harness for a bounded time: run.sh HARNESS SECONDS [LIBFUZZER OPTIONS...]
# Inputs it finds go to fuzz-corpus/NAME beside the harness, with the seeds
# of fuzz/seeds/NAME and the dictionary fuzz/NAME.dict (when there is one)
# read too. A broken invariant or a sanitizer report ends it with a non-zero
# status and the input that did it in fuzz-crashes/ beside the harness.
set -euo pipefail
harness=$1
seconds=$2
shift 2
here=$(cd "$(dirname "$0")" && pwd)
name=$(basename "$harness")
corpus=$(dirname "$harness")/fuzz-corpus/$name
mkdir -p "$corpus"
crashes=$(dirname "$harness")/fuzz-crashes
mkdir -p "$crashes"
args=(-max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$crashes/$name-")
[ -f "$here/$name.dict" ] && args+=(-dict="$here/$name.dict")
# The harnesses that read files write them first, in a folder of this run
# (removed at the end, however the harness ended): in memory, where there is
# a memory file system, since every write is synced to disk.
base=${TMPDIR:-/tmp}
[ -d /dev/shm ] && [ -w /dev/shm ] && base=/dev/shm
work=$(mktemp -d "$base/melkora-fuzz.XXXXXX")
trap 'rm -rf "$work"' EXIT
seeds=()
[ -d "$here/seeds/$name" ] && seeds+=("$here/seeds/$name")
TMPDIR=$work "$harness" "${args[@]}" "$@" "$corpus" "${seeds[@]}"
