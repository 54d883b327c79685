# Sourced by the tests that start programs through tvlobby on the headless backend on 127.0.0.1,
# one copy of the program folder per side, "$work/<side>/", which the test makes before it
# launches the side: the work folder and its clean-up, each side's standard input (a pipe kept
# open until the test closes it) and output ("$work/<side>.out"), and waits on their lines.
export TVWIN_BACKEND=headless
work=$(mktemp -d)
pids=()
declare -A input  # side -> the file descriptor of its standard input
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "$1"
  for out in "$work"/*.out; do echo "--- $(basename "$out")"; cat "$out"; done
  exit 1
}

# launch <side> host|join <name> <program> [environment...]: the side's tvlobby starting the
# program of its folder; a host's port is known when this returns.
launch() {
  local side=$1 mode=$2 name=$3 program=$4
  shift 4
  mkfifo "$work/$side.in"
  local args=(host --name "$name" --address 127.0.0.1 --port 0 --port-file "$work/port")
  if [ "$mode" = join ]; then args=(join --address "127.0.0.1:$(cat "$work/port")" --name "$name"); fi
  env "$@" timeout "${side_timeout:-60}" "$work/$side/tvlobby" "${args[@]}" --program "$work/$side/$program" \
    <"$work/$side.in" >"$work/$side.out" 2>&1 &
  pids+=($!)
  local fd
  exec {fd}>"$work/$side.in"
  input[$side]=$fd
  if [ "$mode" = host ]; then
    for _ in $(seq 200); do
      [ -s "$work/port" ] && return
      kill -0 "${pids[-1]}" 2>/dev/null || break
      sleep 0.1
    done
    fail "the host wrote no port"
  fi
}
say() { echo "$2" >&"${input[$1]}"; }
has() { grep -qxF "$2" "$work/$1.out"; }
count() { grep -cxF "$2" "$work/$1.out" || true; }
wait_for() {  # side, line
  for _ in $(seq 300); do has "$1" "$2" && return; sleep 0.05; done
  fail "$1 never printed: $2"
}

# place <file> <folder>: a hard link where the file system allows one, else a copy (a program
# finds its folder from its own file, so it must lie in the folder).
place() { ln "$1" "$2/" 2>/dev/null || cp "$1" "$2/"; }

# program_folder <side> <game folder> <driver>: a program folder of the side's own, the data
# linked, the programs and the driver placed, a registry store that names the copy.
program_folder() {
  local side=$1 game=$2 driver=$3
  mkdir "$work/$side"
  for entry in "$game"/*; do
    case $(basename "$entry") in
      tvwin | tvlobby | libQMLibR.so) place "$entry" "$work/$side" ;;
      registry.txt | tvwin.ini) ;;
      *) ln -s "$entry" "$work/$side/" ;;
    esac
  done
  place "$driver" "$work/$side"
  sed "s|^\"DSTPATH\"=.*|\"DSTPATH\"=\"$work/$side\"|" "$game/registry.txt" >"$work/$side/registry.txt"
}
