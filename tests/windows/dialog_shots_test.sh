#!/usr/bin/env bash
# The game dialogs on the sdl backend under an Xvfb of their own, in a program folder of their own
# (links to the build's data set): screenshots of the battle forecast, the battle result and the
# production dialog, kept for a person to look at; the battle dialogs are checked for their grey
# ground, white machine boxes and black text, the production dialog for its white lists with black
# rows and the selected row's light blue.
# The other dialogs are kept in a folder of their own for a person to look at, each checked to be
# there.
#   dialog_shots_test.sh <dialog_shots> <screenshot_check> <game folder> <forecast.bmp> <result.bmp>
#                        <production.bmp> <folder>
set -euo pipefail
source "$(dirname "$0")/../tools/in_xvfb.sh"
shots=$1
check=$2
game=$3
forecast=$4
result=$5
production=$6
others=$7
folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
for f in "$game"/*; do
  case $(basename "$f") in tvwin | tvlobby | registry.txt | tvwin.ini) ;; *) ln -s "$f" "$folder/" ;; esac
done
printf '[HKEY_LOCAL_MACHINE\\Software\\tvwin project\\tvwin\\1.00.000\\INFO]\n"DSTPATH"="%s"\n' "$folder" \
  >"$folder/registry.txt"
rm -rf "$forecast" "$result" "$production" "$others"
mkdir -p "$others"
out=$("$shots" "$folder" "$forecast" "$result" "$production" "$others")
echo "$out"
for shot in "$forecast" "$result"; do
  grep -qx "saved $shot" <<<"$out" || { echo "no screenshot $shot"; exit 1; }
  read -r _ _ l t r b < <(grep "^dialog $shot " <<<"$out")
  w=$((r - l))
  h=$((b - t))
  # The grey ground, the two white machine boxes, and black text across the top half.
  "$check" "$shot" count 0 0 "$w" "$h" c0c0c0 20000
  "$check" "$shot" count 40 140 240 200 ffffff 3000
  "$check" "$shot" count 280 140 470 200 ffffff 3000
  "$check" "$shot" count 0 0 "$w" 150 000000 1500
  echo "screenshot kept at $shot"
done
grep -qx "saved $production" <<<"$out" || { echo "no screenshot $production"; exit 1; }
read -r _ _ l t r b < <(grep "^dialog $production " <<<"$out")
"$check" "$production" count 0 0 $((r - l)) $((b - t)) ffffff 20000
"$check" "$production" count 0 0 $((r - l)) $((b - t)) 96e0ff 2000
"$check" "$production" count 0 60 $((r - l)) $((b - t)) 000000 2000
echo "screenshot kept at $production"
for name in weapon_choice arms_pack fire_target party_details rename carrier_choice replenish site_event income crash \
  transport surrender surrender_order; do
  grep -qx "saved $others/$name.bmp" <<<"$out" || { echo "no screenshot $name"; exit 1; }
done
echo "the other dialogs kept in $others"
