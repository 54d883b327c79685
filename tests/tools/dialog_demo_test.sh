#!/usr/bin/env bash
# The dialog demonstration on the sdl backend under its own Xvfb: screenshots of a dialog with a
# control of each kind, of the open file dialog and of a message box (kept for a person to look at),
# with Japanese labels drawn inside their extents and the controls' colours.
#   dialog_demo_test.sh <dialog_demo> <screenshot_check> <dialog.bmp> <file_dialog.bmp> <message_box.bmp>
set -euo pipefail
export TVWIN_BACKEND=sdl
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
if [ -z "${INSIDE_XVFB:-}" ]; then
  command -v xvfb-run >/dev/null || { echo "xvfb-run is missing (scripts/setup installs it)"; exit 1; }
  INSIDE_XVFB=1 exec timeout 90 xvfb-run -a -s "-screen 0 1024x768x24" "$0" "$@"
fi
demo=$1
check=$2
dialog=$3
files=$4
box=$5
folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
mkdir -p "$folder/save/シナリオ"
touch "$folder/save/ゲーム１.wfg" "$folder/save/湾岸戦争.wfg" "$folder/save/map.wfm"
rm -f "$dialog" "$files" "$box"
out=$("$demo" "$dialog" "$files" "$box" "$folder/save")
echo "$out"
for shot in "$dialog" "$files" "$box"; do
  grep -qx "saved $shot" <<<"$out" || { echo "no screenshot $shot"; exit 1; }
done
while read -r kind shot a b c d; do
  case $kind in
    text) "$check" "$shot" text "$a" "$b" "$c" "$d" ;;
    pixel) "$check" "$shot" pixel "$a" "$b" "$c" ;;
  esac
done < <(grep -E '^(text|pixel) ' <<<"$out")
echo "screenshots kept at $dialog, $files and $box"
