#!/usr/bin/env bash
# The drawing demonstration on the sdl backend under its own Xvfb: it saves a screenshot (kept as
# <output> for a person to look at), in which the glyphs lie inside the text's extent and the 8-bit
# picture shows its colour table.
#   drawing_demo_test.sh <drawing_demo> <screenshot_check> <output.bmp>
set -euo pipefail
source "$(dirname "$0")/in_xvfb.sh"
demo=$1
check=$2
shot=$3
rm -f "$shot"
run_demo "$demo" "$shot"
read -r _ l t r b < <(grep '^text ' <<<"$out")
"$check" "$shot" text "$l" "$t" "$r" "$b"
while read -r _ x y rgb; do
  "$check" "$shot" pixel "$x" "$y" "$rgb"
done < <(grep '^picture ' <<<"$out")
echo "screenshot kept at $shot"
