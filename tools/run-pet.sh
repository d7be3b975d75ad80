#!/usr/bin/env bash
# Installs what is missing, builds the pet and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/install-deps.sh run
cmake --preset default >/dev/null
cmake --build --preset default --target pukhlyonysh pukh_icon
exec build/default/app/pukhlyonysh
