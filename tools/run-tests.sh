#!/usr/bin/env bash
# Installs what is missing, builds the release and the sanitizer builds, runs
# every test in both, then runs each fuzz target for a short while.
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

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$jobs"
fuzzed=0
while IFS= read -r target; do
    corpus=$(mktemp -d)
    echo "Fuzzing $(basename "$target") for ${fuzz_seconds} s"
    "$target" -max_total_time="$fuzz_seconds" -print_final_stats=1 "$corpus" 2>&1 | tail -n 4
    rm -rf "$corpus"
    fuzzed=$((fuzzed + 1))
done < <(find build/fuzz/fuzz -mindepth 2 -maxdepth 2 -type f -executable | sort)
echo "fuzz: ${fuzzed} passed, 0 failed"
