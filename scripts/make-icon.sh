#!/usr/bin/env bash
# Draws the application icon src/app/Ordaxo.ico with ImageMagick (checked in; run again after a change here):
# a magnifier over a blue tile in the title's colour, at 256, 64, 48, 40, 32, 24, 20 and 16 pixels (20 and 24 are the
# small icon on displays scaled to 125 % and 150 %, 40 and 64 the large one at 125 % and 200 %).
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
convert -size 256x256 xc:none \
    -fill '#004080' -draw 'roundrectangle 8,8 247,247 44,44' \
    -fill none -stroke white -strokewidth 26 -draw 'circle 110,110 110,46' \
    -stroke '#8fd0ff' -strokewidth 34 -draw 'line 158,158 212,212' \
    -fill '#8fd0ff' -stroke none -draw 'circle 212,212 212,195' \
    "$work/icon.png"
convert "$work/icon.png" -depth 8 -define icon:auto-resize=256,64,48,40,32,24,20,16 src/app/Ordaxo.ico
echo "src/app/Ordaxo.ico"
