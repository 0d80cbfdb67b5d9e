#!/usr/bin/env bash
# Runs a Windows executable under Wine in the build folder's private prefix (used by ctest as the emulator).
# The prefix has no Z: drive (the Linux root stays out of reach) and its own test drives:
#   T: fixed scratch drive for fixture trees   F: fixed drive only the finder tests walk   G: fixed, for window tests
#   U: fixed, a second letter for T:'s folder (an alias drive, as subst makes one)
#   R: removable   N: network   O: CD drive   Y: a CD drive holding a few Unix tools that tests use to make links
# Every executable gets its own HOME and XDG_DATA_HOME, so its recycle bin (the XDG trash) is its own.
# ORDAXO_TEST_DESKTOP=<width>x<height> (set by ctest for the window tests) runs the executable in a Wine virtual
# desktop of its own; ORDAXO_WINE_DESKTOP=<width>x<height> starts it through a named desktop for screenshots.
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

# Wine destroys a shown top-level X window only after about two seconds; in a virtual desktop the windows are
# drawn inside one X window and go at once, and no other executable sees them. Wine chooses the desktop by
# the executable's name, so the keys are written once per executable and prefix (and taken away again when
# the executable runs without a desktop). Programs it starts, such as Ordaxo.exe, share its desktop.
desktop_marker="$WINEPREFIX/desktop-$name"
if [ -n "${ORDAXO_TEST_DESKTOP:-}" ] && [ "$(cat "$desktop_marker" 2>/dev/null)" != "$ORDAXO_TEST_DESKTOP" ]; then
    cat >"$WINEPREFIX/drive_c/desktop-$name.reg" <<REG
REGEDIT4

[HKEY_CURRENT_USER\Software\Wine\AppDefaults\\$name.exe\Explorer]
"Desktop"="$name"

[HKEY_CURRENT_USER\Software\Wine\Explorer\Desktops]
"$name"="$ORDAXO_TEST_DESKTOP"
REG
    wine regedit /S "C:\\desktop-$name.reg" >/dev/null 2>&1 </dev/null
    echo "$ORDAXO_TEST_DESKTOP" >"$desktop_marker"
elif [ -z "${ORDAXO_TEST_DESKTOP:-}" ] && [ -f "$desktop_marker" ]; then
    wine reg delete "HKCU\\Software\\Wine\\AppDefaults\\$name.exe\\Explorer" /v Desktop /f >/dev/null 2>&1 </dev/null || true
    rm -f "$desktop_marker"
fi

cd "$build/wine/drives/t"
if [ -n "${ORDAXO_WINE_DESKTOP:-}" ]; then
    # A Wine virtual desktop of the given size draws the window frames itself (for screenshots without a
    # window manager); it starts programs by their Windows path, so the executable goes onto drive Y: first.
    cp "$exe" "$build/wine/tools/"
    exec wine explorer "/desktop=Ordaxo,$ORDAXO_WINE_DESKTOP" "Y:\\$(basename "$exe")" "$@"
fi
exec wine "$exe" "$@"
