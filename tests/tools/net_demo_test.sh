#!/usr/bin/env bash
# The session manager across processes: copies of the program folder each run net_demo, started
# by tvlobby on the headless backend, on 127.0.0.1, driven through their standard input.
#   net_demo_test.sh <program folder> <net_demo>
set -euo pipefail
game=$1
demo=$2
source "$(dirname "$0")/lobby_sides.sh"

# start <side> host|join <name> [environment...]: one copy of the program folder, the program
# reading its commands from a pipe.
start() {
  cp -r "$game" "$work/$1"
  cp "$demo" "$work/$1/net_demo"
  launch "$1" "$2" "$3" net_demo "${@:4}"
}
# Lets the sides settle, so that a line that must not come has had its chance.
settle() { sleep 0.5; }
# Ends every side and forgets them.
finish() {
  for side in "${!input[@]}"; do eval "exec ${input[$side]}>&-"; done
  for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null || true; done
  input=()
  pids=()
  rm -rf "$work"/*
}

version=KZ2-V1.0.0.2
free="| 3 - | 4 -"

# --- The lobby: a newcomer is "connecting" and then shows its version; a departure announced
# in the lobby gives no notice; a crash gives the host's notice, and the host's session closes
# with it.
start host host ホスト
start one join ゲスト１
wait_for one "joined as ゲスト１ $version"
wait_for one "slot id 1"
wait_for one "slots: 0 ホスト $version | 1 ゲスト１ 接続中 | 2 - $free"
wait_for one "slots: 0 ホスト $version | 1 ゲスト１ $version | 2 - $free"
start two join ゲスト２
wait_for two "slots: 0 ホスト $version | 1 ゲスト１ $version | 2 ゲスト２ 接続中 $free"
wait_for host "slots: 0 ホスト $version | 1 ゲスト１ $version | 2 ゲスト２ $version $free"
say two leave
wait_for two "left: success"
wait_for two "session closed"
wait_for host "slots: 0 ホスト $version | 1 ゲスト１ $version | 2 - $free"
say one crash
wait_for host "departure slot 1 local 0"
wait_for host "notice: ゲスト１さんが終了または切断しました。"
wait_for host "session closed"
settle
[ "$(count host "departure slot 2 local 0")" = 0 ] || fail "a departure in the lobby gave a notice"
[ "$(count host "departure slot 1 local 0")" = 1 ] || fail "a crash gave more than one notice"
finish

# --- The slots fill, and with the lobby's limit raised a sixth player reaches the slot table and
# is refused; its close, asked from inside the handler, ends within 100 ms.
start host host ホスト NET_DEMO_MAX_PLAYERS=0
for n in 1 2 3 4; do
  start "g$n" join "ゲスト$n"
  wait_for "g$n" "slot id $n"
done
wait_for host "slots: 0 ホスト $version | 1 ゲスト1 $version | 2 ゲスト2 $version | 3 ゲスト3 $version | 4 ゲスト4 $version"
start sixth join 六人目
wait_for sixth "rejected"
for _ in $(seq 300); do grep -q "^session closed in " "$work/sixth.out" && break; sleep 0.05; done
grep -q "セッションに参加することができませんでした。" "$work/sixth.out" || fail "the sixth player saw no refusal"
spent=$(sed -n 's/^session closed in \([0-9]*\) ms$/\1/p' "$work/sixth.out")
[ -n "$spent" ] || fail "the sixth player's session did not close"
[ "$spent" -lt 100 ] || fail "the close from the handler took $spent ms"
finish

# --- In the game: a player who leaves gives every other machine exactly one notice and closes
# its game, and the others play on; the host vanishing ends the game and the session on the
# guests.
start host host ホスト
start one join ゲスト１
wait_for one "slot id 1"
start two join ゲスト２
wait_for two "slot id 2"
wait_for host "slots: 0 ホスト $version | 1 ゲスト１ $version | 2 ゲスト２ $version $free"
say host mapselect
say host setting
say host start
for side in one two; do wait_for "$side" "game started"; done
say one leave
wait_for one "session closed"
for side in host two; do
  wait_for "$side" "departure slot 1 local 0"
  wait_for "$side" "notice: ゲスト１さんが終了または切断しました。"
  wait_for "$side" "close game"
done
settle
for side in host two; do
  [ "$(count "$side" "departure slot 1 local 0")" = 1 ] || fail "$side: not exactly one notice"
  has "$side" "session closed" && fail "$side: the session closed for another player's departure"
done
say host exit
wait_for two "departure slot 0 local 1"
wait_for two "notice: ネットワークから切断されました。終了します。"
wait_for two "session closed"
[ "$(count two "close game")" = 2 ] || fail "two: the lost host did not close the game"
finish
echo "all checks passed"
