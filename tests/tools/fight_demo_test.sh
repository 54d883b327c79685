#!/usr/bin/env bash
# The battle display's demonstration on the sdl backend under its own Xvfb: a screenshot of a
# scene's middle frame (kept as <output> for a person to look at): both windows side by side,
# framed in their nations' colours, with their names, category icons and arms in white.
#   fight_demo_test.sh <fight_demo> <screenshot_check> <program folder> <output.bmp>
set -euo pipefail
source "$(dirname "$0")/in_xvfb.sh"
demo=$1
check=$2
game=$3
shot=$4
rm -f "$shot"
run_demo "$demo" "$game" "$shot"
grep -qx ended <<<"$out" || { echo "the scene did not end"; exit 1; }
read -r _ al at ar ab < <(grep '^attacker ' <<<"$out")
read -r _ dl dt dr db < <(grep '^defender ' <<<"$out")
read -r _ _ acolour < <(grep '^band attacker ' <<<"$out")
read -r _ _ dcolour < <(grep '^band defender ' <<<"$out")
# The attacker on the left, the defender on the right, each 496 x 344.
[ "$ar" -le "$dl" ] || { echo "the attacker's window is not left of the defender's"; exit 1; }
[ $((ar - al)) -eq 496 ] && [ $((db - dt)) -eq 344 ] || { echo "the windows are not 496 x 344"; exit 1; }
# The frame pictures' bands, and white text in the top band (the party and category names) and the
# bottom band (the unit type and the arm) of each window.
"$check" "$shot" pixel $((al + 200)) $((at + 2)) "$acolour"
"$check" "$shot" pixel $((dl + 200)) $((dt + 2)) "$dcolour"
for side in "$al $at $ar" "$dl $dt $dr"; do
  read -r l t r <<<"$side"
  "$check" "$shot" count "$l" $((t + 4)) "$r" $((t + 30)) ffffff 30
  "$check" "$shot" count "$l" $((t + 316)) "$r" $((t + 342)) ffffff 30
done
echo "screenshot kept at $shot"
