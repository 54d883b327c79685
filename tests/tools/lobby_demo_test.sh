#!/usr/bin/env bash
# Two processes of the lobby demonstration, each started by tvlobby from its own copy of the
# program folder on the headless backend, meet on 127.0.0.1 and exchange greetings.
#   lobby_demo_test.sh <program folder> <lobby_demo>
set -euo pipefail
game=$1
demo=$2
export TVWIN_BACKEND=headless
work=$(mktemp -d)
host_pid=
trap '[ -n "$host_pid" ] && kill "$host_pid" 2>/dev/null; rm -rf "$work"' EXIT
for side in host client; do
  cp -r "$game" "$work/$side"
  cp "$demo" "$work/$side/lobby_demo"
done

timeout 60 "$work/host/tvlobby" host --name ホスト --address 127.0.0.1 --port 0 --port-file "$work/port" \
  --program "$work/host/lobby_demo" >"$work/host.out" 2>&1 &
host_pid=$!
for _ in $(seq 200); do
  [ -s "$work/port" ] && break
  sleep 0.1
done
[ -s "$work/port" ] || { echo "the host wrote no port"; cat "$work/host.out"; exit 1; }
port=$(cat "$work/port")
mode=$(stat -c %a "$work/host/tvlobby.ini")
[ "$mode" = 600 ] || { echo "the settings file is readable by others ($mode)"; exit 1; }

timeout 60 "$work/client/tvlobby" join --address "127.0.0.1:$port" --name ゲスト \
  --program "$work/client/lobby_demo" >"$work/client.out" 2>&1
wait "$host_pid"
host_pid=
echo "--- host"; cat "$work/host.out"
echo "--- client"; cat "$work/client.out"
expect() {  # file, line
  grep -qxF "$2" "$1" || { echo "missing in $(basename "$1"): $2"; exit 1; }
}
expect "$work/host.out" "hosting as player 1 ホスト"
expect "$work/host.out" "player 2 ゲスト joined"
expect "$work/host.out" "received from 2: hello from ゲスト"
expect "$work/host.out" "player 2 left"
expect "$work/client.out" "joined as player 2 ゲスト"
expect "$work/client.out" "received from 1: welcome ゲスト"

# Without the settings the program plays off-line and says nothing of a lobby error.
out=$(env -u TVWIN_LOBBY timeout 30 "$work/client/lobby_demo")
[ "$out" = "not lobbied: off-line" ] || { echo "unexpected: $out"; exit 1; }

# The launcher refuses what the program would refuse, and starts nothing.
for args in "join --name x" "join --address 127.0.0.1 --name x" "join --address 127.0.0.1:70000 --name x" \
            "host --name x --port -1" "host --max 0 --name x" "host"; do
  set +e
  # shellcheck disable=SC2086
  "$work/client/tvlobby" $args --program /bin/false --settings "$work/refused.ini" >/dev/null 2>&1
  status=$?
  set -e
  [ "$status" -eq 2 ] || { echo "tvlobby $args: expected exit status 2, got $status"; exit 1; }
  [ ! -e "$work/refused.ini" ] || { echo "tvlobby $args wrote settings"; exit 1; }
done
echo "all checks passed"
