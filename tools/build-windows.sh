#!/usr/bin/env bash
# Builds the Windows program and its two packages into build/windows/: the
# portable Pukhlyonysh-<version>-win64.zip and the installer
# Pukhlyonysh-<version>-win64-setup.exe. The first run on a machine builds the
# Windows libraries from Debian's sources (tools/windows/build-toolchain.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
tools/install-deps.sh windows
tools/windows/build-toolchain.sh
cmake --preset windows >/dev/null
cmake --build --preset windows -j "${PUKH_JOBS:-4}"
cpack --preset windows >/dev/null
ls -l build/windows/Pukhlyonysh-*-win64.zip build/windows/Pukhlyonysh-*-win64-setup.exe
