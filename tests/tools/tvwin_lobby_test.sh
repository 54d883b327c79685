#!/usr/bin/env bash
# The game program in a session: copies of the program folder, each started by tvlobby on the
# headless backend on 127.0.0.1, watched through the lines the session manager writes on the
# standard error. A host and a guest run tvwin; a second guest runs the program's WinMain through
# shell_driver, which clicks File, Exit once its standard input ends.
#   tvwin_lobby_test.sh <program folder> <shell_driver>
set -euo pipefail
game=$(cd "$1" && pwd)
driver=$2
source "$(dirname "$0")/lobby_sides.sh"

# A program folder of its own, with a launcher of the driver: the launcher starts a program
# without arguments.
folder() {
  local side=$1
  program_folder "$side" "$game" "$driver"
  printf '#!/bin/sh\nexec "%s" hold\n' "$work/$side/shell_driver" >"$work/$side/hold"
  chmod +x "$work/$side/hold"
}

# start <side> host|join <name> [tvwin|hold]: the side's tvwin (or the driver), started by its
# tvlobby from a folder of its own.
start() {
  folder "$1"
  launch "$1" "$2" "$3" "${4:-tvwin}"
}

version=KZ2-V1.0.0.2
start host host ホスト
wait_for host "net: hosting as ホスト"

# A newcomer is "connecting" on the host until its version arrives.
start one join ゲスト１
wait_for one "net: joined as ゲスト１"
wait_for host "net: slots: 0 ホスト $version | 1 ゲスト１ 接続中 | 2 - | 3 - | 4 -"
wait_for host "net: slots: 0 ホスト $version | 1 ゲスト１ $version | 2 - | 3 - | 4 -"
start two join ゲスト２ hold
wait_for two "running"
wait_for host "net: slots: 0 ホスト $version | 1 ゲスト１ $version | 2 ゲスト２ $version | 3 - | 4 -"
wait_for one "net: slots: 0 ホスト $version | 1 ゲスト１ $version | 2 ゲスト２ $version | 3 - | 4 -"

# The second guest quits through File, Exit: its program ends with 0, its session closed and its
# settings written; in the lobby the host names it, and its own session closes with the notice,
# which the first guest sees as the loss of the host.
eval "exec ${input[two]}>&-"
set +e
wait "${pids[2]}"
status=$?
set -e
[ "$status" = 0 ] || fail "the guest that quit ended with $status"
wait_for two "exit 0"
wait_for two "windows 0"
wait_for two "net: session closed"
[ -s "$work/two/tvwin.ini" ] || fail "the guest that quit wrote no settings"
wait_for host "net: notice: ゲスト２さんが終了または切断しました。"
wait_for host "net: session closed"
wait_for one "net: notice: ネットワークから切断されました。終了します。"
wait_for one "net: session closed"
kill "${pids[0]}" "${pids[1]}" 2>/dev/null || true
wait "${pids[0]}" "${pids[1]}" 2>/dev/null || true
pids=()

# A lobby start that cannot join says so in its box and ends with 0, writing no settings.
folder late
set +e
out=$(timeout 30 "$work/late/tvlobby" join --address "127.0.0.1:$(cat "$work/port")" --name 遅刻 2>&1)
status=$?
set -e
[ "$status" = 0 ] || { echo "$out"; echo "the failed start ended with $status"; exit 1; }
echo "$out" | grep -qF "message box answered with its default button: トルヴェイン: セッションに参加できませんでした。" ||
  { echo "$out"; echo "the failed start showed no box"; exit 1; }
[ ! -e "$work/late/tvwin.ini" ] || { echo "the failed start wrote its settings"; exit 1; }
echo "all checks passed"
