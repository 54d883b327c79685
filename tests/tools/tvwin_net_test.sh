#!/usr/bin/env bash
# A network game set up by three copies of the game program, each started by tvlobby on the
# headless backend on 127.0.0.1 from a program folder of its own and driven by shell_driver's
# "net" mode: the host sees both guests in its rows and may press OK, the map it sends arrives
# byte for byte at both guests, each machine takes a nation in turn and "戦場へ" starts the game on
# every machine with the same nations. Then the turns go round (TVWIN_NET_TURNS, 10 by default):
# each machine's person buys, moves, attacks and captures through the windows, and every machine
# holds the same tables at each turn. A guest that quits the game is named on the others, which
# close the game and the session and go on running.
# Given a path, the host runs on the sdl backend under Xvfb and keeps three screenshots: its set-up
# dialog with both guests at the path, its chat window with a guest's line at the path with "_chat",
# and its waiting box while the first guest reports itself busy at the path with "_wait".
#   tvwin_net_test.sh <program folder> <shell_driver> [screenshot.bmp]
set -euo pipefail
shot=${3:--}
host_env=()
if [ "$shot" != - ]; then
  source "$(dirname "$0")/in_xvfb.sh"
  host_env=(TVWIN_BACKEND=sdl SDL_AUDIODRIVER=dummy)
  rm -f "$shot" "${shot%.bmp}_chat.bmp" "${shot%.bmp}_wait.bmp"
fi
game=$(cd "$1" && pwd)
driver=$2
source "$(dirname "$0")/lobby_sides.sh"

# A program folder of its own with the launcher of the driver's net mode (a path or "-").
folder() {
  local side=$1
  program_folder "$side" "$game" "$driver"
  printf '#!/bin/sh\nexec "%s" net "%s" 2 %s\n' "$work/$side/shell_driver" "$2" "$turns" >"$work/$side/play"
  chmod +x "$work/$side/play"
}

# wait_long <side> <line> [seconds]
wait_long() {
  for _ in $(seq $((${3:-30} * 10))); do has "$1" "$2" && return; sleep 0.1; done
  fail "$1 never printed: $2"
}
# The one line of a side that starts with a prefix.
line_of() { grep -m1 "^$2" "$work/$1.out" || true; }

version=KZ2-V1.0.0.2
# The turns the persons play once the game runs (none when the screenshots are taken).
turns=0
[ "$shot" = - ] && turns=${TVWIN_NET_TURNS:-10}
# With a session open the programs' clocks keep to real time: a turn of the game, its notices and
# battles, takes about as long as it would before a person.
side_timeout=$((120 + turns * 120))
folder host "$shot"
launch host host ホスト play "${host_env[@]}"
wait_long host "net: hosting as ホスト"
folder one -
launch one join ゲスト１ play
wait_long one "net: joined as ゲスト１"
folder two -
launch two join ゲスト２ play
wait_long two "net: joined as ゲスト２"

# The rows of the host's dialog once both guests announced their versions.
wait_long host "ok enabled"
wait_long host "row ホ－Ｎｏ．1：ホスト($version)"
wait_long host "row ｜－Ｎｏ．2：ゲスト１($version)"
wait_long host "row ｜－Ｎｏ．3：ゲスト２($version)"
wait_long host "row ｜－Ｎｏ．4：空き"
wait_long one "status ようこそ！接続確認できました。"
wait_long one "status ホストがマップを選択中です。"

# The map: what the host packed is what each guest unpacked.
for _ in $(seq 300); do sent=$(line_of host "net: image sent"); [ -n "$sent" ] && break; sleep 0.1; done
[ -n "$sent" ] || fail "the host sent no map"
for side in one two; do
  wait_long $side "net: image received ${sent#net: image sent }"
done

# The country choice, one machine after the other, then the start everywhere.
wait_long host "take nation 1" 60
wait_long one "status ゲスト１さん参加国を選択してください"
wait_long one "take nation 2"
wait_long two "take nation 3"
wait_long host "status 全員の設定が終了しました"
wait_long host "battle"
wait_long host "started slot 0 nation 1 offline 0"
wait_long one "started slot 1 nation 2 offline 0"
wait_long two "started slot 2 nation 3 offline 0"
for side in host one two; do
  wait_long $side "nation 1 controller 5"
  wait_long $side "nation 2 controller 6"
  wait_long $side "nation 3 controller 7"
done

# The turns go round on every machine: each prints the table hash at nation 1's production phase
# of every turn, and after each production phase of its person what the person did in the turn
# through the windows. Every person buys and attacks, and every machine holds the same tables.
if [ "$turns" -gt 0 ]; then
  for side in host one two; do
    wait_long $side "played" $((turns * 110))
    grep '^turn ' "$work/$side.out" >"$work/$side.turns"
    [ "$(wc -l <"$work/$side.turns")" -eq "$turns" ] || fail "$side played $(wc -l <"$work/$side.turns") turns"
    ! grep '^person failed' "$work/$side.out" || fail "$side's person saw a broken table"
    read -r attacks purchases < <(awk '/^person turn/ { a += $5; p += $7 } END { print a + 0, p + 0 }' "$work/$side.out")
    echo "$side's person: $attacks attacks, $purchases purchases"
    [ "$attacks" -gt 0 ] || fail "$side's person attacked nothing"
    [ "$purchases" -gt 0 ] || fail "$side's person bought nothing"
  done
  ! grep -h '^net: refused' "$work/host.out" || fail "the host refused a person's request"
  for side in one two; do
    diff "$work/host.turns" "$work/$side.turns" || fail "the tables of the host and $side differ"
  done
  cat "$work/host.turns"
fi

if [ "$shot" != - ]; then
  wait_long host "saved" 5
  wait_long host "chat saved" 30
  wait_long host "wait saved" 30
  echo "screenshots kept at $shot, ${shot%.bmp}_chat.bmp and ${shot%.bmp}_wait.bmp"
fi

# The second guest quits the running game through File, Exit: the others name it, close the game
# and leave the session, their programs going on until they are left too.
eval "exec ${input[two]}>&-"
wait_long two "exit 0" 30
for side in host one; do
  wait_long $side "net: notice: ゲスト２さんが終了または切断しました。"
  wait_long $side "net: session closed"
done
kill -0 "${pids[0]}" "${pids[1]}" || fail "a program that stayed ended"

# The first guest quits too (the host's chat window may lie over its menu bar under Xvfb).
eval "exec ${input[one]}>&-"
wait_long one "exit 0" 30
echo "all checks passed"
