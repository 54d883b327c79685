#!/usr/bin/env bash
# The game program's start and idle cost on the sdl backend under Xvfb, in the release build:
# the time from exec to the frame's first paint, the resident set size two seconds later, and the
# share of a core it uses while idle over ten seconds. Each is taken over several runs (median).
#   bench/startup.sh [release build folder] [runs]
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build=${1:-$root/build-release}
runs=${2:-5}
if [ -z "${INSIDE_XVFB:-}" ]; then
  cmake -S "$root" -B "$build" -DTVWIN_SANITIZE=OFF -DCMAKE_BUILD_TYPE=Release >/dev/null
  cmake --build "$build" -j4 --target startup_probe tvwin gamedata >/dev/null
  INSIDE_XVFB=1 exec xvfb-run -a -s "-screen 0 1024x768x24" "$0" "$build" "$runs"
fi
export TVWIN_BACKEND=sdl
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}  # no sound card here: the failed start of sound would wait for its message box

folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
for f in "$build"/game/*; do
  case $(basename "$f") in tvwin | tvlobby | registry.txt | tvwin.ini) ;; *) ln -s "$f" "$folder/" ;; esac
done
cp "$build/bench/startup_probe" "$folder/"
printf '[HKEY_LOCAL_MACHINE\\Software\\tvwin project\\tvwin\\1.00.000\\INFO]\n"DSTPATH"="%s"\n' "$folder" \
  >"$folder/registry.txt"
ticks=$(getconf CLK_TCK)

cpu_ticks() {  # utime + stime of a process
  awk '{print $14 + $15}' "/proc/$1/stat"
}

starts=() rss=() idle=()
for run in $(seq "$runs"); do
  out="$folder/out.$run"
  begin=$(date +%s%N)
  "$folder/startup_probe" 14 >"$out" 2>&1 &
  pid=$!
  for _ in $(seq 200); do
    grep -q '^painted ' "$out" && break
    sleep 0.05
  done
  painted=$(awk '/^painted /{print $2}' "$out")
  [ -n "$painted" ] || { echo "run $run: no first paint"; cat "$out"; kill "$pid"; exit 1; }
  sleep 2
  kib=$(awk '/^VmRSS:/{print $2}' "/proc/$pid/status")
  before=$(cpu_ticks "$pid")
  sleep 10
  after=$(cpu_ticks "$pid")
  wait "$pid"
  starts+=("$(( (painted - begin) / 1000 ))")
  rss+=("$kib")
  idle+=("$(( after - before ))")
  printf 'run %d: first paint %d.%03d ms, resident %d KiB, idle %d ticks in 10 s\n' "$run" \
    "$(( (painted - begin) / 1000000 ))" "$(( (painted - begin) / 1000 % 1000 ))" "$kib" "$(( after - before ))"
done

median() { printf '%s\n' "$@" | sort -n | awk '{a[NR]=$1} END {print a[int((NR + 1) / 2)]}'; }
start=$(median "${starts[@]}")
resident=$(median "${rss[@]}")
spent=$(median "${idle[@]}")
printf 'first paint: %d.%03d ms (goal 100 ms)\n' "$(( start / 1000 ))" "$(( start % 1000 ))"
printf 'resident two seconds later: %d.%d MiB (goal 20 MiB)\n' "$(( resident / 1024 ))" "$(( resident % 1024 * 10 / 1024 ))"
awk -v t="$spent" -v hz="$ticks" 'BEGIN {printf "idle: %.2f %% of a core over 10 s (goal below 1 %%)\n", 100 * t / hz / 10}'
