#!/usr/bin/env bash
# A hostile peer against the real program, each started by tvlobby on the headless backend on
# 127.0.0.1 from a program folder of its own.
# In the game: the program hosts QTV2002_1-1 (shell_driver's "hostile" mode, the host's person at
# nation 1) and the hostile peer plays nation 2; its choices out of turn and of the host's nation
# in the set-up are dropped. In its turn the peer sends each case's forged messages and then a
# probe; the host must answer it with its table hash unchanged and print why it refused or dropped
# the message. What the guest may do (a purchase, its phase ends) is taken, and the guest's leaving
# gives the host's notice.
# In the set-up: the hostile peer hosts and sends real guests broken maps; each guest shows message
# 102, leaves the session, starts no game and goes on running until it is told to quit.
#   tvwin_hostile_test.sh <program folder> <shell_driver> <hostile_peer>
set -euo pipefail
game=$(cd "$1" && pwd)
driver=$2
peer=$3
source "$(dirname "$0")/lobby_sides.sh"
side_timeout=120

# wait_long <side> <line> [seconds]
wait_long() {
  for _ in $(seq $((${3:-30} * 10))); do has "$1" "$2" && return; sleep 0.1; done
  fail "$1 never printed: $2"
}
# The first line of a side that starts with a prefix.
line_of() { grep -m1 "^$2" "$work/$1.out" || true; }
# A folder with a launcher of the driver's mode, or of the hostile peer.
folder() {
  local side=$1
  program_folder "$side" "$game" "$driver"
  place "$peer" "$work/$side"
  printf '#!/bin/sh\nexec "%s" %s\n' "$work/$side/shell_driver" "$2" >"$work/$side/play"
  chmod +x "$work/$side/play"
}

# ---- In the game: a hostile guest ----
# case | the line the host prints for it. The guest's nation holds its production phase; the
# attack waits for its action phase, when it has a party.
cases=(
  "forged-action|net: refused an action of slot 1"
  "forged-purchase|net: refused a purchase of slot 1"
  "forged-phase-end|net: refused a turn request of slot 1"
  "forged-departure|net: dropped message 17 (DISCCONECT, 8 bytes) from player 2: it names another slot than its sender's"
  "forged-chat-slot|net: dropped message 12 (CHATDATA, 93 bytes) from player 2: it names another slot than its sender's"
  "map-from-guest|net: dropped message 13 (FILETRANSFER_HEADER, 61 bytes) from player 2: the transfer's kind does not come from this sender"
  "token-too-large|net: dropped message 13 (FILETRANSFER_HEADER, 61 bytes) from player 2: the transfer's size is out of range"
  "token-missing-block|net: dropped message 14 (FILETRANSFER_DATA, 24 bytes) from player 2: a block out of order (one is missing)"
  "token-oversized-block|net: dropped message 14 (FILETRANSFER_DATA, 4016 bytes) from player 2: a block of another length than its place"
  "block-shorter-than-it-says|net: dropped message 14 (FILETRANSFER_DATA, 26 bytes) from player 2: the block is shorter than it says"
)

folder host hostile
launch host host ホスト play
wait_long host "net: hosting as ホスト"
folder guest -
launch guest join 悪役 hostile_peer
wait_long guest "slot 1"
wait_long host "ok enabled"
wait_long guest "map received" 60
wait_long guest "took nation 2" 60
wait_long guest "game started"
wait_long host "started slot 0 nation 1 offline 0"
# Its choices out of turn and of the host's nation were dropped; the nations are as chosen.
wait_long host "net: dropped message 8 (GAMESETTING_DONE, 120 bytes) from player 2: not the sender's turn to choose"
wait_long host "net: dropped message 8 (GAMESETTING_DONE, 120 bytes) from player 2: another player holds the nation"
wait_long host "nation 1 controller 5"
wait_long host "nation 2 controller 6"
wait_long guest "sites known"

# wait_phase <nation> <phase>: the guest told the phase.
wait_phase() {
  for _ in $(seq 600); do grep -Eq "^at [0-9]+ $1 $2\$" "$work/guest.out" && return; sleep 0.1; done
  fail "the phase $2 of nation $1 never came"
}

# probe <case>: the case sent; answer := the host's answer, "hash H refused R at TURN NATION PHASE".
probe() {
  say guest "case $1"
  answer=
  for _ in $(seq 300); do
    answer=$(line_of guest "answer $1 ")
    [ -n "$answer" ] && break
    kill -0 "${pids[0]}" 2>/dev/null || fail "the host ended after $1"
    sleep 0.1
  done
  [ -n "$answer" ] || fail "the host never answered $1"
  answer=${answer#answer $1 }
}

# nothing_applied <case> <line>: the case changed no table and the host said why.
nothing_applied() {
  probe "$1"
  [ "${answer%% refused*} at ${answer##* at }" = "${baseline%% refused*} at ${baseline##* at }" ] ||
    fail "after $1 the host answered: $answer (before: $baseline)"
  has host "$2" || fail "the host did not print for $1: $2"
  echo "$1: nothing applied"
}

wait_phase 2 6
probe baseline
baseline=$answer
echo "baseline: $baseline"
for row in "${cases[@]}"; do nothing_applied "${row%%|*}" "${row#*|}"; done
[ "$(count host "net: refused an action of slot 1")" -eq 1 ] || fail "a refusal printed twice"

# What the guest may do is taken: a purchase at its capital, the end of its production phase.
probe purchase
[[ $answer =~ " refused 3 at "[0-9]+" 2 6"$ ]] || fail "the purchase was refused: $answer"
[ "${answer%% refused*}" != "${baseline%% refused*}" ] || fail "the purchase changed nothing"
probe production-end
echo "purchase and production end: taken"

# Its action phase of the next turn, with the party it bought: an attack on a cell out of reach.
wait_long guest "party known" 60
wait_phase 2 5
probe baseline-2
baseline=$answer
nothing_applied attack-out-of-reach "net: refused an action that is not a candidate of slot 1"
refused=$(grep -c '^net: refused ' "$work/host.out")
[ "$refused" -eq 4 ] || fail "the host refused $refused requests"

probe phase-end
[[ $answer =~ " refused 4 at "[0-9]+" 2 6"$ ]] || fail "the host did not take the guest's phase end: $answer"
echo "phase end: taken"

# The hostile guest leaves: the host names it, closes the game and the session and goes on.
eval "exec ${input[guest]}>&-"
wait_long guest "leaving"
wait_long host "net: notice: 悪役さんが終了または切断しました。"
wait_long host "net: session closed"
sleep 3.5  # the notice stays up for 3 s over the menu bar
eval "exec ${input[host]}>&-"
wait_long host "exit 0" 30

# ---- In the set-up: a hostile host ----
rm -f "$work/port"
folder evil -
launch evil host 悪役 hostile_peer
wait_long evil "hosting"
n=0
for transfer in missing-block oversized-block run-length-bomb; do
  n=$((n + 1))
  side=victim$n
  folder $side "net - 1 0"
  launch $side join ゲスト play
  wait_long $side "net: joined as ゲスト"
  for _ in $(seq 300); do [ "$(count evil "guest ready")" -ge $n ] && break; sleep 0.1; done
  wait_long $side "status ようこそ！接続確認できました。"
  say evil "send $transfer"
  wait_long $side "message box answered with its default button: temp.wfm: ファイルを読み込めません。"
  wait_long $side "net: session closed"
  for _ in $(seq 100); do [ "$(count evil "guest left")" -ge $n ] && break; sleep 0.1; done
  [ "$(count evil "guest left")" -eq $n ] || fail "the guest never left after $transfer"
  if grep -q "^started \|image received" "$work/$side.out"; then fail "$transfer was applied"; fi
  eval "exec ${input[$side]}>&-"
  wait_long $side "exit 0" 30
  echo "$transfer: message 102, the guest left"
done
say evil quit
wait_long evil "leaving"
echo "all checks passed"
