#!/usr/bin/env bash
# Measures the folder sizes window while it is resized (ResponsivenessProbe foldersizes) on a drive of about 21,000
# folders, 60,000 small files and 300 large sparse files: the tree goes onto the build prefix's T: drive (made on
# the Linux side in a few seconds) and is taken away again afterwards. Runs on an Xvfb of its own in a Wine virtual
# desktop, where a closing window goes at once; the build (preset wine) must be there.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
build="$PWD/build"
[ -x "$build/bench/ResponsivenessProbe.exe" ] && [ -x "$build/src/Ordaxo.exe" ] || {
    echo "build first: cmake --build --preset wine" >&2
    exit 2
}
if [ -z "${ORDAXO_PROBE_INSIDE:-}" ]; then
    ORDAXO_PROBE_INSIDE=1 exec xvfb-run -a -s "-screen 0 1600x1200x24" bash "$0" "$@"
fi

# The prefix and its drives exist once a Wine program of the build has run.
WINEPREFIX="$build/wine/prefix" WINEDEBUG=-all "$PWD/cmake/wine-prefix.sh" "$build/wine"
drive_t="$build/wine/drives/t"
tree="$drive_t/ordnergroessen"
probe="$drive_t/ordnergroessen-probe"
trap 'rm -rf "$tree" "$probe"' EXIT
rm -rf "$tree" "$probe"
mkdir -p "$tree" "$probe/local" "$probe/programdata"
(
    cd "$tree"
    # 40 x 25 x 20 leaves, three small files in each, one large file of 20 to 319 MB in each of the first 300.
    n=0
    for a in $(seq 1 40); do
        for b in $(seq 1 25); do
            mkdir -p "a$a/b$b"/c{1..20}
            for c in $(seq 1 20); do : >"a$a/b$b/c$c/x.txt" >"a$a/b$b/c$c/y.log" >"a$a/b$b/c$c/z.dat"; done
            if [ $n -lt 300 ]; then truncate -s "$((20 + n))M" "a$a/b$b/c1/gross.iso"; fi
            n=$((n + 1))
        done
    done
)
echo "drive T: $(find "$drive_t" -mindepth 1 -type d | wc -l) folders, $(find "$drive_t" -type f | wc -l) files"
cp "$build/src/Ordaxo.exe" "$build/wine/tools/"
ORDAXO_TEST_DESKTOP=1600x1200 cmake/wine-run.sh "$build/bench/ResponsivenessProbe.exe" 'Y:\Ordaxo.exe' \
    'T:\ordnergroessen-probe\local' 'T:\ordnergroessen-probe\programdata' foldersizes 'T:\'
