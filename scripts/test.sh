#!/usr/bin/env bash
# Fresh Debian machine: installs what is missing, builds everything and runs the whole test suite under Wine.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
bash scripts/setup.sh
cmake --build --preset wine -j "$(nproc)"
if [ -n "${DISPLAY:-}" ]; then
    ctest --preset wine
else
    # Window tests need an X server; Xvfb stands in where there is no display.
    xvfb-run -a -s "-screen 0 1280x1024x24" ctest --preset wine
fi
