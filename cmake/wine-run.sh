#!/usr/bin/env bash
# Runs a Windows executable under Wine in the build folder's private prefix (used by ctest as the emulator).
# The prefix has no Z: drive (the Linux root stays out of reach) and its own test drives:
#   T: fixed scratch drive for fixture trees   F: fixed drive only the finder tests walk   G: fixed, for window tests
#   R: removable   N: network   O: CD drive   Y: a CD drive holding a few Unix tools that tests use to make links
# Every executable gets its own HOME and XDG_DATA_HOME, so its recycle bin (the XDG trash) is its own.
set -euo pipefail

exe="$(cd "$(dirname "$1")" && pwd)/$(basename "$1")"
shift
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
# The build folder is the nearest parent of the executable that holds CMakeCache.txt.
dir="$(cd "$(dirname "$exe")" && pwd)"
while [ "$dir" != "/" ] && [ ! -f "$dir/CMakeCache.txt" ]; do dir="$(dirname "$dir")"; done
[ -f "$dir/CMakeCache.txt" ] || { echo "wine-run: no build folder above $exe" >&2; exit 2; }
build="$dir"

export WINEPREFIX="$build/wine/prefix"
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
name="$(basename "$exe" .exe)"
export HOME="$build/wine/home/$name"
export XDG_DATA_HOME="$HOME/.local/share"
export XDG_CONFIG_HOME="$HOME/.config"
export XDG_CACHE_HOME="$HOME/.cache"
mkdir -p "$XDG_DATA_HOME" "$XDG_CONFIG_HOME" "$XDG_CACHE_HOME"
"$here/wine-prefix.sh" "$build/wine"

cd "$build/wine/drives/t"
if [ -n "${ORDAXO_WINE_DESKTOP:-}" ]; then
    # A Wine virtual desktop of the given size draws the window frames itself (for screenshots without a
    # window manager); it starts programs by their Windows path, so the executable goes onto drive Y: first.
    cp "$exe" "$build/wine/tools/"
    exec wine explorer "/desktop=Ordaxo,$ORDAXO_WINE_DESKTOP" "Y:\\$(basename "$exe")" "$@"
fi
exec wine "$exe" "$@"
