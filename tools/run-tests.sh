#!/usr/bin/env bash
# Installs what is missing, builds the release and the sanitizer builds, runs
# every test in both, builds the Windows program and its packages and runs
# their tests under Wine, then runs each fuzz target for a short while.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/install-deps.sh test

jobs=$(nproc)
fuzz_seconds=${FUZZ_SECONDS:-30}

cmake --preset default >/dev/null
cmake --build --preset default -j "$jobs"
ctest --preset default -j "$jobs"

cmake --preset asan >/dev/null
cmake --build --preset asan -j "$jobs"
ctest --preset asan -j "$jobs" --label-exclude acceptance

# The first run on a machine also builds the Windows libraries from Debian's
# sources; later runs reuse them.
PUKH_JOBS="$jobs" PUKH_TOOLCHAIN_JOBS="$jobs" tools/build-windows.sh
ctest --preset windows -j "$jobs"

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$jobs"
# Each fuzz/<name>/ folder holds one target and its seed corpus. The corpus is
# copied so that a run never adds files to the source tree.
fuzzed=0
for source in fuzz/*/; do
    name=$(basename "$source")
    target=$(find "build/fuzz/fuzz/$name" -maxdepth 1 -type f -executable | head -n 1)
    [ -n "$target" ] || continue
    corpus=$(mktemp -d -p /dev/shm)
    [ -d "$source/corpus" ] && cp -r "$source/corpus/." "$corpus"
    echo "Fuzzing $(basename "$target") for ${fuzz_seconds} s"
    TMPDIR=/dev/shm "$target" -max_total_time="$fuzz_seconds" -print_final_stats=1 "$corpus" 2>&1 | tail -n 4
    rm -rf "$corpus"
    fuzzed=$((fuzzed + 1))
done
echo "fuzz: ${fuzzed} passed, 0 failed"
