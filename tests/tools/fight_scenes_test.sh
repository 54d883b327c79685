#!/usr/bin/env bash
# Three battle scenes on the sdl backend under an Xvfb of its own, each shot in its fire phase and
# in its impact phase and kept for a person to look at (<output folder>/fight_<scene>_fire.bmp and
# fight_<scene>_impact.bmp): ground units against ground units, aircraft against ground units and
# ships against ships. Both windows' play areas move on between the two shots.
#   fight_scenes_test.sh <fight_demo> <screenshot_check> <program folder> <output folder>
set -euo pipefail
source "$(dirname "$0")/in_xvfb.sh"
demo=$1
check=$2
game=$3
dir=$4
# The fire phase of a formation is well under way after a second; a ship fires at once.
for scene in ground:1000 air:1000 sea:400; do
  name=${scene%%:*}
  fire="$dir/fight_${name}_fire.bmp"
  impact="$dir/fight_${name}_impact.bmp"
  # The shots are timed by the wall clock: a loaded machine may shoot the two phases too close
  # together, so a scene is shot up to three times before it fails.
  for attempt in 1 2 3; do
    rm -f "$fire" "$impact"
    run_demo "$demo" "$game" "$name" "$fire@${scene##*:}" "$impact@3700"
    [ "$(grep -c '^saved$' <<<"$out")" -eq 2 ] || { echo "$name: not both pictures were saved"; exit 1; }
    moved=1
    for side in attacker defender; do
      read -r _ l t _ _ < <(grep "^$side " <<<"$out" | head -1)
      "$check" "$fire" differ "$impact" $((l + 8)) $((t + 32)) $((l + 488)) $((t + 312)) 2000 || moved=0
    done
    [ "$moved" -eq 1 ] && break
    [ "$attempt" -lt 3 ] || exit 1
  done
  echo "$name: pictures kept at $fire and $impact"
done
