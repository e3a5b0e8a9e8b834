#!/usr/bin/env bash
# The quiz embeds the committed bitmaps, not what the drawing program draws today:
# draws them afresh into a scratch folder and fails on the first committed file
# that is not the same byte for byte, so that a change to the drawing code is
# either redrawn and committed or undone.
#   draw_pictures_test.sh DRAW-PICTURES PICTURES-FOLDER
set -euo pipefail

draw=$1
committed=$2

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

mkdir "$work/drawn"
# It reports every line it sets; only a failure's report is of interest here.
"$draw" "$work/drawn" >"$work/draw.log" 2>&1 || fail "$draw failed: $(cat "$work/draw.log")"

shopt -s nullglob
bitmaps=("$committed"/*.bmp)
[ ${#bitmaps[@]} -eq 10 ] || fail "${#bitmaps[@]} bitmaps in $committed instead of 10"
for bitmap in "${bitmaps[@]}"; do
    name=$(basename "$bitmap")
    [ -f "$work/drawn/$name" ] || fail "draw-pictures did not draw $name"
    cmp -s "$bitmap" "$work/drawn/$name" ||
        fail "$name as drawn now differs from $bitmap; redraw with $draw and commit it, or undo the drawing change"
done
drawn=("$work/drawn"/*)
[ ${#drawn[@]} -eq ${#bitmaps[@]} ] ||
    fail "draw-pictures drew ${#drawn[@]} files, $committed has ${#bitmaps[@]}"
echo "the ${#bitmaps[@]} committed bitmaps are as drawn"
