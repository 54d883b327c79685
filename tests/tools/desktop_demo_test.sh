#!/usr/bin/env bash
# The demonstration program on the sdl backend.
#   desktop_demo_test.sh click <desktop_demo> <x11_close>: under its own Xvfb, a click injected with
#     xdotool arrives as WM_LBUTTONDOWN at the right client coordinates, and closing the window
#     ends the program.
#   desktop_demo_test.sh nodisplay <desktop_demo>: without a display the program says so and ends.
#   desktop_demo_test.sh display <desktop_demo> <x11_pixel>: under its own Xvfb, the X server shows
#     the desktop's background and the demonstration's window, and shows them again after the X
#     window was unmapped (its pixels lost) and mapped again.
set -euo pipefail
mode=$1
demo=$2
export TVWIN_BACKEND=sdl
# The X libraries keep a few allocations until the process ends.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"

if [ "$mode" = nodisplay ]; then
  set +e
  output=$(env -u DISPLAY -u WAYLAND_DISPLAY timeout 30 "$demo" 2>&1)
  status=$?
  set -e
  echo "$output"
  [ "$status" -eq 1 ] || { echo "expected exit status 1, got $status"; exit 1; }
  grep -q "no display" <<<"$output" || { echo "expected it to say there is no display"; exit 1; }
  exit 0
fi

if [ -z "${INSIDE_XVFB:-}" ]; then
  for tool in xvfb-run xdotool; do
    command -v "$tool" >/dev/null || { echo "$tool is missing (scripts/setup installs it)"; exit 1; }
  done
  INSIDE_XVFB=1 exec timeout 90 xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$@"
fi

tool=$3
out=$(mktemp)
"$demo" >"$out" 2>&1 &
pid=$!
trap 'kill "$pid" 2>/dev/null || true; rm -f "$out"' EXIT

wait_for() {  # a line of the program's output, for at most 20 s
  for _ in $(seq 200); do
    if grep -q "$1" "$out"; then return 0; fi
    if ! kill -0 "$pid" 2>/dev/null; then break; fi
    sleep 0.1
  done
  echo "did not see \"$1\"; the program said:"
  cat "$out"
  return 1
}

wait_for '^ready '
read -r _ ox oy < <(grep '^ready ' "$out")
window=$(xdotool search --sync --onlyvisible --name '^desktop_demo$' | head -n 1)
[ -n "$window" ] || { echo "no window named desktop_demo"; exit 1; }

if [ "$mode" = display ]; then
  shows() {  # the X server shows colour $3 at ($1, $2) of the window within 5 s
    local seen=
    for _ in $(seq 50); do
      seen=$("$tool" "$window" "$1" "$2")
      [ "$seen" = "$3" ] && return 0
      sleep 0.1
    done
    echo "the display shows $seen at ($1, $2), not $3"
    return 1
  }
  check() {
    shows 10 10 008080                       # the desktop
    shows $((ox + 20)) $((oy + 20)) ffffff   # the window's client area
  }
  check
  xdotool windowunmap --sync "$window"
  xdotool windowmap --sync "$window"
  check
  echo "the display showed the desktop, and again after its window was mapped again"
  exit 0
fi

closer=$tool
x=250
y=200
# Real pointer input (XTEST): the pointer moves into the window, then the button is pressed there.
xdotool mousemove --sync --window "$window" "$x" "$y" click 1
wait_for "^WM_LBUTTONDOWN $((x - ox)) $((y - oy))\$"

"$closer" "$window"
wait_for '^closed$'
for _ in $(seq 100); do
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.1
done
if kill -0 "$pid" 2>/dev/null; then
  echo "the program did not end after its window was closed"
  exit 1
fi
wait "$pid"
echo "click at ($x, $y) arrived at client ($((x - ox)), $((y - oy))); the program ended when its window closed"
