#!/usr/bin/env bash
# The information windows of the game program on the sdl backend under an Xvfb of its own, in a
# program folder of its own: screenshots of the briefing, the unit table, the acting window and the
# results, kept in the output folder for a person to look at, each checked for its texts.
#   info_windows_test.sh <info_shots> <screenshot_check> <game folder> <output folder>
set -euo pipefail
source "$(dirname "$0")/in_xvfb.sh"
driver=$1
check=$2
game=$3
shots=$4
folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
for f in "$game"/*; do
  case $(basename "$f") in tvwin | tvlobby | registry.txt | tvwin.ini) ;; *) ln -s "$f" "$folder/" ;; esac
done
# The run folder holds the acting window's frames; the data drive is the program folder.
ln "$driver" "$folder/$(basename "$driver")" 2>/dev/null || cp "$driver" "$folder/"
printf '[HKEY_LOCAL_MACHINE\\Software\\tvwin project\\tvwin\\1.00.000\\INFO]\n"DSTPATH"="%s"\n' "$folder" \
  >"$folder/registry.txt"
mkdir -p "$shots"
out=$("$folder/$(basename "$driver")" "$shots")
echo "$out"
for name in info_briefing info_briefing_operation info_unit_table info_acting info_results info_results_graph; do
  grep -qx "$name saved" <<<"$out" || { echo "no screenshot $name"; exit 1; }
done
grep -qx 'exit 0' <<<"$out" || { echo "the program did not end"; exit 1; }
rect() { grep "^$1 rect " <<<"$out" | cut -d' ' -f3-; }
# The briefing's news page: the subheading and the body in black.
read -r l t r b < <(rect info_briefing)
"$check" "$shots/info_briefing.bmp" count $((l + 16)) $((t + 84)) $((l + 420)) $((t + 280)) 000000 300
# The operation page: its text in black.
read -r l t r b < <(rect info_briefing_operation)
"$check" "$shots/info_briefing_operation.bmp" count $((l + 18)) $((t + 110)) $((l + 616)) $((t + 270)) 000000 300
# The unit table: the rows' texts in black on white.
read -r l t r b < <(rect info_unit_table)
"$check" "$shots/info_unit_table.bmp" count $((l + 140)) $((t + 26)) $((l + 400)) $((t + 120)) 000000 200
# The acting window: the bar in the computer nation's colour and the texts in black.
read -r l t r b < <(rect info_acting)
"$check" "$shots/info_acting.bmp" count $((l + 70)) $((t + 6)) $((l + 280)) $((t + 30)) 000000 100
# The results: white texts on the table, and the graph's white axes.
read -r l t r b < <(rect info_results)
"$check" "$shots/info_results.bmp" count $((l + 120)) $((t + 56)) $((l + 620)) $((t + 250)) ffffff 300
read -r l t r b < <(rect info_results_graph)
"$check" "$shots/info_results_graph.bmp" count $((l + 68)) $((t + 378)) $((l + 572)) $((t + 382)) ffffff 400
echo "screenshots kept in $shots"
