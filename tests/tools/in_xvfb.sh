# Sourced by the screenshot tests: runs the calling script again under an Xvfb of its own with the
# sdl backend and SDL's dummy audio driver, with the leak checks off.
export TVWIN_BACKEND=sdl
export SDL_AUDIODRIVER=dummy  # no sound card either
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
if [ -z "${INSIDE_XVFB:-}" ]; then
  command -v xvfb-run >/dev/null || { echo "xvfb-run is missing (scripts/setup installs it)"; exit 1; }
  INSIDE_XVFB=1 exec timeout 90 xvfb-run -a -s "-screen 0 1024x768x24" "$0" "$@"
fi

# Runs a demonstration (its command and arguments), keeping what it printed in $out; fails unless
# it saved its screenshot.
run_demo() {
  out=$("$@")
  echo "$out"
  grep -q '^saved$' <<<"$out" || { echo "no screenshot was saved"; exit 1; }
}
