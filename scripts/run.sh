#!/usr/bin/env bash
# Fresh Debian machine: installs what is missing, builds Ordaxo.exe and starts it under Wine in the build
# folder's private prefix (its own HOME and XDG trash, no Z: drive onto the Linux root).
# With a display the window opens; without one it starts under Xvfb, saves build/screenshot.png and ends.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
bash scripts/setup.sh
cmake --build --preset wine -j "$(nproc)" --target Ordaxo
exe="$PWD/build/src/Ordaxo.exe"

if [ -n "${DISPLAY:-}" ]; then
    exec cmake/wine-run.sh "$exe"
fi

screenshot="$PWD/build/screenshot.png"
xvfb-run -a -s "-screen 0 1280x1024x24" bash -c '
    set -u
    exe="$1"; screenshot="$2"
    ORDAXO_WINE_DESKTOP=1200x900 cmake/wine-run.sh "$exe" & program=$!
    for _ in $(seq 1 120); do
        xwininfo -root -tree 2>/dev/null | grep -q "\"Ordaxo 0.4 BETA\"" && break
        sleep 0.5
    done
    sleep 2
    import -window root "$screenshot"
    kill $program 2>/dev/null
    WINEPREFIX="$PWD/build/wine/prefix" wineserver -k 2>/dev/null || true
' run "$exe" "$screenshot"
echo "Screenshot of the window: $screenshot"
