#!/usr/bin/env bash
# The pet's resource budget: builds the program, the empty reference program and
# the floor program (the empty one with a stage that only shows frames drawn once)
# in BUILD_DIR, then measures them under Xvfb with openbox and trayer.
#   run-budget.sh BUILD_DIR [--seconds 60] [--starts 10] [--default-movie FILE]
# BUILD_DIR is a release build with the benchmarks on (the default preset).
set -euo pipefail
build=${1:?usage: run-budget.sh BUILD_DIR [--seconds N] [--starts N]}
shift
cmake --build "$build" --target pukhlyonysh pukh_movies pukh_empty_pet pukh_floor_pet
exec python3 "$(dirname "$0")/budget.py" "$build" "$@"
