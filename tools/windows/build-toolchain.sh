#!/usr/bin/env bash
# Builds the Windows libraries in stages, each cached under its own key, so a
# stage added later does not rebuild the ones before it: Qt base and the small
# libraries (build-base.sh), then libmpg123 into the same prefix
# (build-mpg123.sh).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
"$here/build-base.sh"
"$here/build-mpg123.sh"
