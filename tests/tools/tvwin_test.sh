#!/usr/bin/env bash
# The game program on the sdl backend, each case under an Xvfb of its own, in a program folder of
# its own (links to the build's data set, the program hard-linked or copied in, a registry store
# that names the folder as the install folder).
#   tvwin_test.sh shot <shell_driver> <screenshot_check> <game folder> <output.bmp>: a screenshot of
#     the frame with the File menu open (kept for a person to look at); its caption, menu bar and
#     open menu are checked.
#   tvwin_test.sh exit <tvwin> <game folder>: xdotool clicks File, then Exit; the program ends with 0
#     and writes its settings file.
#   tvwin_test.sh picker|settings <shell_driver> <screenshot_check> <game folder> <output.bmp>: a
#     screenshot of the scenario picker or of the settings dialog on its palette page (kept); their
#     texts are checked.
#   tvwin_test.sh opening <shell_driver> <screenshot_check> <game folder> <output.bmp>: a screenshot
#     of the opening during its banner's run (kept); the banner's and the caption's texts are checked.
#   tvwin_test.sh play <shell_driver> <screenshot_check> <game folder> <output.bmp>: a new game of
#     QTV2002_1-1; xdotool selects a party and moves it by clicks on the map view; a screenshot of
#     the frame with the map view, the command window, the tool window and the HQ map is kept for a
#     person to look at, and checked.
set -euo pipefail
mode=$1
if [ "$mode" = exit ] || [ "$mode" = play ]; then
  # The window is found and clicked by xdotool, on a screen of its own.
  export TVWIN_BACKEND=sdl
  export SDL_AUDIODRIVER=dummy
  export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
  if [ -z "${INSIDE_XVFB:-}" ]; then
    for tool in xvfb-run xdotool; do
      command -v "$tool" >/dev/null || { echo "$tool is missing (scripts/setup installs it)"; exit 1; }
    done
    INSIDE_XVFB=1 exec timeout 150 xvfb-run -a -s "-screen 0 1024x768x24" "$0" "$@"
  fi
else
  source "$(dirname "$0")/in_xvfb.sh"
fi

program=$2
folder=$(mktemp -d)
pid=
trap '[ -n "$pid" ] && kill "$pid" 2>/dev/null; rm -rf "$folder"' EXIT
make_folder() {  # the game folder
  for f in "$1"/*; do
    case $(basename "$f") in tvwin | tvlobby | registry.txt | tvwin.ini | save) ;; *) ln -s "$f" "$folder/" ;; esac
  done
  mkdir "$folder/save"
  ln "$program" "$folder/$(basename "$program")" 2>/dev/null || cp "$program" "$folder/"
  printf '[HKEY_LOCAL_MACHINE\\Software\\tvwin project\\tvwin\\1.00.000\\INFO]\n"DSTPATH"="%s"\n' "$folder" \
    >"$folder/registry.txt"
}

if [ "$mode" = shot ]; then
  check=$3
  make_folder "$4"
  shot=$5
  rm -f "$shot"
  run_demo "$folder/$(basename "$program")" shot "$shot"
  read -r _ cl ct cr cb < <(grep '^caption ' <<<"$out")
  read -r _ bl bt br bb < <(grep '^bar ' <<<"$out")
  read -r _ pl pt pr pb < <(grep '^popup ' <<<"$out")
  read -r _ kl kt kr kb < <(grep '^client ' <<<"$out")
  grep -qx 'exit 0' <<<"$out" || { echo "the program did not end through Exit"; exit 1; }
  # The active caption: navy with the white glyphs of the title.
  "$check" "$shot" pixel $((cr + 100)) $((ct + 4)) 000080
  "$check" "$shot" count "$cl" "$ct" "$cr" "$cb" ffffff 40
  # The menu bar: grey with black titles after the open one, which is highlighted.
  "$check" "$shot" pixel $((br - 10)) $((bt + 4)) c0c0c0
  "$check" "$shot" count $((bl + 80)) "$bt" $((bl + 400)) "$bb" 000000 200
  "$check" "$shot" count "$bl" "$bt" $((bl + 70)) "$bb" 000080 200
  # The open File menu: black items, the two save items greyed.
  "$check" "$shot" pixel $((pr - 4)) $((pb - 4)) c0c0c0
  "$check" "$shot" count "$pl" "$pt" "$pr" "$pb" 000000 300
  "$check" "$shot" count "$pl" "$pt" "$pr" "$pb" 808080 100
  # The empty MDI client in the workspace colour.
  "$check" "$shot" pixel $((kr - 10)) $((kb - 10)) 808080
  echo "screenshot kept at $shot"
  exit 0
fi

if [ "$mode" = picker ] || [ "$mode" = settings ]; then
  check=$3
  make_folder "$4"
  shot=$5
  rm -f "$shot"
  run_demo "$folder/$(basename "$program")" "$mode" "$shot"
  read -r _ dl dt dr db < <(grep '^dialog ' <<<"$out")
  grep -qx 'exit 0' <<<"$out" || { echo "the program did not end through Exit"; exit 1; }
  if [ "$mode" = picker ]; then
    # Twenty rows of white names on the picture, inside the dialog's frame.
    "$check" "$shot" count $((dl + 3)) $((dt + 3)) $((dr - 3)) $((db - 3)) ffffff 2000
  else
    # The caption's white title, the grey face and the black texts of the page.
    "$check" "$shot" count "$dl" "$dt" "$dr" $((dt + 22)) ffffff 40
    "$check" "$shot" pixel $((dr - 8)) $((db - 8)) c0c0c0
    "$check" "$shot" count "$dl" $((dt + 22)) "$dr" "$db" 000000 800
  fi
  echo "screenshot kept at $shot"
  exit 0
fi

if [ "$mode" = opening ]; then
  check=$3
  make_folder "$4"
  shot=$5
  rm -f "$shot"
  run_demo "$folder/$(basename "$program")" opening "$shot"
  grep -qx 'exit 0' <<<"$out" || { echo "the program did not end through Exit"; exit 1; }
  # The 640 x 400 opening in the middle of the 1024 x 768 screen: white texts on the banner's red.
  "$check" "$shot" count 192 184 832 584 ffffff 1500
  "$check" "$shot" count 192 320 832 380 ffffff 800
  echo "screenshot kept at $shot"
  exit 0
fi

if [ "$mode" = play ]; then
  check=$3
  make_folder "$4"
  shot=$5
  rm -f "$shot"
  coproc DRIVER { "$folder/$(basename "$program")" game "$shot" 2>&1; }
  pid=$DRIVER_PID
  # The driver's next line that starts with a word, into $got; the lines on the way go to the log.
  expect() {
    local line
    while IFS= read -r -t 60 line <&"${DRIVER[0]}"; do
      echo "$line"
      case $line in "$1"*) got=$line; return 0 ;; esac
    done
    echo "the driver said no '$1'"
    exit 1
  }
  ask() { echo "$1" >&"${DRIVER[1]}"; expect "$2"; }
  click() { xdotool mousemove --sync --window "$window" "$1" "$2" click 1; sleep 1; }
  expect party
  read -r _ px py <<<"$got"
  expect ready
  window=$(timeout 30 xdotool search --sync --onlyvisible --name '^tvwin$' | head -n 1)
  [ -n "$window" ] || { echo "no window named tvwin"; exit 1; }
  click "$px" "$py"
  ask state state
  read -r _ state _ sx sy _ <<<"$got"
  [ "$state" = 1 ] || { echo "the click on the party did not select it (move state $state)"; exit 1; }
  ask dest dest
  read -r _ dx dy <<<"$got"
  [ "$dx" != none ] || { echo "the party can go nowhere"; exit 1; }
  click "$dx" "$dy"
  ask state state
  read -r _ state _ wx wy _ <<<"$got"
  [ "$state" = 2 ] || { echo "the click on the destination did not walk the party (move state $state)"; exit 1; }
  [ "$wx $wy" != "$sx $sy" ] || { echo "the party did not leave its cell"; exit 1; }
  ask shot view
  read -r _ vl vt vr vb <<<"$got"
  expect command
  read -r _ cl ct cr cb <<<"$got"
  expect tool
  read -r _ tl tt tr tb <<<"$got"
  expect hq
  read -r _ hl ht hr hb <<<"$got"
  expect saved
  # The command window, the tool window and the HQ map show their panels; the map shows the units
  # of the person's blue nation.
  [ "$cr" -gt "$cl" ] || { echo "the command window is not shown"; exit 1; }
  "$check" "$shot" count "$cl" "$ct" "$cr" "$cb" 5f5400 2000
  "$check" "$shot" count "$tl" "$tt" "$tr" "$tb" 685612 2000
  "$check" "$shot" count "$hl" "$ht" "$hr" "$hb" 5f5400 800
  "$check" "$shot" count "$vl" "$vt" "$vr" "$vb" 0000ff 300
  click "$dx" "$dy"
  ask state state
  read -r _ state _ fx fy _ acted <<<"$got"
  [ "$state" = 0 ] && [ "$fx $fy" = "$wx $wy" ] && [ "$acted" = 1 ] ||
    { echo "the second click did not end the move there (move state $state at $fx $fy)"; exit 1; }
  echo exit >&"${DRIVER[1]}"
  for _ in $(seq 100); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  pid=
  echo "xdotool selected a party and moved it; screenshot kept at $shot"
  exit 0
fi

make_folder "$3"
out="$folder/out"
"$folder/tvwin" >"$out" 2>&1 &
pid=$!
window=$(timeout 30 xdotool search --sync --onlyvisible --name '^tvwin$' | head -n 1)
[ -n "$window" ] || { echo "no window named tvwin"; cat "$out"; exit 1; }
sleep 1
# The frame fills the 1024 x 768 desktop: its menu bar lies at y 19 to 38, "ファイル(F)" at its left,
# and the File menu opens below it with "終了(X)" as its last item (the screenshot case pins these).
xdotool mousemove --sync --window "$window" 30 28 click 1
sleep 1
xdotool mousemove --sync --window "$window" 40 165 click 1
for _ in $(seq 100); do
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.1
done
if kill -0 "$pid" 2>/dev/null; then
  echo "the program did not end after File, Exit"
  cat "$out"
  exit 1
fi
set +e
wait "$pid"
status=$?
set -e
pid=
cat "$out"
[ "$status" -eq 0 ] || { echo "expected exit status 0, got $status"; exit 1; }
tr -d '\r' <"$folder/tvwin.ini" | grep -qx 'MainPoint=0,0,3' || { echo "no settings written"; cat "$folder/tvwin.ini"; exit 1; }
echo "File, Exit clicked with xdotool ended the program with 0 and wrote its settings"
