#!/usr/bin/env bash
# Installs what is missing, builds the pet and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/install-deps.sh run
cmake --preset pet >/dev/null
cmake --build --preset pet --target pukhlyonysh pukh_icon
exec build/pet/app/pukhlyonysh
