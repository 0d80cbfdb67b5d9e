#!/usr/bin/env bash
# Checks that every link and image of README.md and docs/*.md names a file of the repository (a picture a PNG
# file), and that a link's #anchor names a heading of its page. Web addresses are not followed. Needs no build
# and no display.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

# The anchors of a page's headings, as GitHub makes them: lower case, blanks to dashes, punctuation dropped.
anchors() {
    sed -n 's/^#\{1,6\} \(.*\)$/\1/p' "$1" | tr '[:upper:]' '[:lower:]' |
        sed 's/[^[:alnum:] _-]//g; s/ /-/g'
}

failures=0
checked=0
for page in README.md docs/*.md; do
    folder="$(dirname "$page")"
    # Every ](target) outside code spans: links and images alike.
    while IFS= read -r target; do
        checked=$((checked + 1))
        case "$target" in
            http://* | https://* | mailto:*) continue ;;
        esac
        path="${target%%#*}"
        anchor=""
        [ "$path" = "$target" ] || anchor="${target#*#}"
        file="$page"
        [ -z "$path" ] || file="$folder/$path"
        if [ ! -e "$file" ]; then
            echo "$page: $target: no such file" >&2
            failures=$((failures + 1))
            continue
        fi
        if [[ "$file" == *.png ]] && [ "$(head -c 8 "$file" | od -An -tx1 | tr -d ' \n')" != "89504e470d0a1a0a" ]; then
            echo "$page: $target: not a PNG file" >&2
            failures=$((failures + 1))
        fi
        if [ -n "$anchor" ] && ! anchors "$file" | grep -qxF -- "$anchor"; then
            echo "$page: $target: no heading #$anchor in $file" >&2
            failures=$((failures + 1))
        fi
    done < <(sed 's/`[^`]*`//g' "$page" | grep -o '\](\([^)]*\))' | sed 's/^](//; s/)$//')
done

if [ "$failures" -gt 0 ]; then
    echo "check-readme-links: $failures of $checked links broken" >&2
    exit 1
fi
echo "check-readme-links: all $checked links resolve"
