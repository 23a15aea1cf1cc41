#!/usr/bin/env bash
# Races decided and paid by the services, over real processes: a backend, a room server that
# checks finishes against the maps' minimum times and reports its matches to the backend, and
# four headless game clients. The clients meet as players do (a password room as in the
# online_room test, or the ranked search), then, once the race runs, each runs its route
# (routes/: the course of racing map 1 from its spawn point), the nearest the goal starting
# first, so the order is certain.
#  1. A race of four: every client shows the same finishing order and its own reward; the
#     backend's record of the match pays each player once, and answers their claims.
#  2. The same four race again and the master's process is killed mid-race: the new master
#     carries the clock on, and the leaver pays the desertion.
#  3. Two of them search ranked, are matched, race, and are paid and rated.
# Game time runs at real time (--real-time): the room server times the race by its own clock.
# usage: online_race_test.sh NINJA NINJA_BACKEND NINJA_ROOM_SERVER SCRIPT_FOLDER FINISH_TIMES_FILE
set -u
ninja=$1
backend=$2
room_server=$3
scripts=$4
finish_times=$5
source "$scripts/lib.sh"

"$ninja" --help | grep -q -- '--real-time' ||
  fail "ninja has no --real-time: a headless client's race would run ahead of the room server's clock"

# A client runs until the test has read its end and stops it.
client=(timeout 240 "$ninja" --headless)
pay_matches=true
room_flags=(--finish-times-file "$finish_times")
start_services
make_accounts 4

canvas=RacingNormalCanvas
# Client N plays as 닌자N from spawn point N (the clients join in that order). It starts its
# route DELAY[N] frames after the race clock first shows 179 (2 s after the start line opened):
# 4 at once, 3 five seconds later and so on, so they finish 4, 3, 2 and never meet on the way.
# Five seconds, because the routes climb a kunai wall by the same kunai at the same place: a
# kunai stays stuck 3 s, and a flying one that meets it destroys both.
delays=([1]=900 [2]=600 [3]=300 [4]=0)

# race_script <n> <out> <piece>...: client n's script: the pieces that bring it into the race,
# its route once the race runs (in $canvas, the match scene's canvas), and the end window reported.
race_script() {
  local n=$1 out=$2
  shift 2
  {
    printf '{"frame": 1, "wait": "%s/Panel/Timer", "showing": "179", "within": 7200}\n' "$canvas"
    printf '{"frame": 2, "query": "%s/Panel/Timer"}\n' "$canvas"
    shift_frames "${delays[$n]}" "$scripts/routes/RacingMap1-$n.jsonl" | grep -v '"end": *true'
  } >"$scratch/race$n.jsonl"
  local end
  end=$(last_frame "$scratch/race$n.jsonl")
  {
    printf '{"frame": %d, "wait": "%s/EndWindow", "within": 7200}\n' $((end + 1)) "$canvas"
    for part in Panel/EndPlayersText Panel/Timer EndWindow/Background/Reward; do
      printf '{"frame": %d, "query": "%s/%s"}\n' $((end + 2)) "$canvas" "$part"
    done
    # Stay until the test has read the end and stops the client.
    printf '{"frame": %d, "wait": "scene:MainScene", "within": 7200}\n' $((end + 3))
  } >>"$scratch/race$n.jsonl"
  compose "$@" "$scratch/race$n.jsonl" >"$out"
}
# Client 1 creates the room, chooses map 1 and starts; the others join.
part "$scripts/creator.jsonl" "" "# The waiting room" >"$scratch/creator-room.jsonl"
part "$scripts/creator.jsonl" "# The waiting room" "" >"$scratch/creator-start.jsonl"
race_script 1 "$scratch/player1.jsonl" "$scratch/creator-room.jsonl" "$scripts/race_map1.jsonl" \
  "$scratch/creator-start.jsonl"
for n in 2 3 4; do race_script "$n" "$scratch/player$n.jsonl" "$scripts/joiner.jsonl"; done

# 1. A race of four.
meet RacingNormalScene
order="1. 닌자4   2. 닌자3   3. 닌자2   "
rewards=([1]=0 [2]=50 [3]=75 [4]=100)
for n in 4 3 2 1; do
  step 120 "$n" "seeing the race's end" "\"path\":\"$canvas/EndWindow/Background/Reward\""
  [ "$(shown "$n" Panel/EndPlayersText)" = "$order" ] ||
    fail "client $n: the finishing order is \"$(shown "$n" Panel/EndPlayersText)\", not \"$order\"" "$scratch/client$n.out"
  [ "$(shown "$n" EndWindow/Background/Reward)" = "${rewards[$n]}" ] ||
    fail "client $n: the reward shown is \"$(shown "$n" EndWindow/Background/Reward)\", not ${rewards[$n]}" "$scratch/client$n.out"
done
# The backend answers a paid player's claim with success, which the game shows.
for n in 2 3 4; do step 20 "$n" "being told of its ${rewards[$n]} silver" "Toast: ${rewards[$n]}실버가 지급되었습니다"; done
echo "ok: all four show the finishing order $order and their rewards"
# The match is over once the room empties: its record goes to the backend.
stop_clients 1 2 3 4
matches
first=$(grep -m 1 '^match .*(racing, 4 players)' "$scratch/matches.txt") ||
  fail "the backend shows no racing match of 4 players" "$scratch/matches.txt"
places=([1]=4 [2]=3 [3]=2 [4]=1)
for n in 1 2 3 4; do
  paid=$(settled "$first" "${accounts[$n]}")
  [ "$(echo "$paid" | grep -c .)" = 1 ] || fail "닌자$n is settled $(echo "$paid" | grep -c .) times" "$scratch/matches.txt"
  echo "$paid" | grep -q "place ${places[$n]}: $(silver "${rewards[$n]}") silver" ||
    fail "닌자$n: \"$paid\" is not place ${places[$n]} with ${rewards[$n]} silver" "$scratch/matches.txt"
done
echo "ok: the backend paid each of the four once: $(echo "$first" | cut -d' ' -f1-2)"

# 2. The master leaves mid-race: its process is killed once its route has begun.
meet RacingNormalScene
until_seen 60 "$scratch/client1.out" "${pids[1]}" "\"path\":\"$canvas/Panel/Timer\"" ||
  fail "client 1: the race did not start" "$scratch/client1.out"
kill "${pids[1]}"
echo "ok: client 1, the master, killed mid-race"
order="1. 닌자4   2. 닌자3   "
for n in 4 3 2; do
  step 30 "$n" "hearing of the new master" "Toast: 방장이 변경됐습니다."
  step 120 "$n" "seeing the race's end" "\"path\":\"$canvas/EndWindow/Background/Reward\""
  [ "$(shown "$n" Panel/EndPlayersText)" = "$order" ] ||
    fail "client $n: the finishing order is \"$(shown "$n" Panel/EndPlayersText)\", not \"$order\"" "$scratch/client$n.out"
  # The clock stood at 179 when the master went; the race ends about 50 s into it.
  clock=$(shown "$n" Panel/Timer)
  [ -n "$clock" ] && [ "$clock" -le 150 ] || fail "client $n: the clock stopped at \"$clock\" when the master left"
done
rewards=([2]=50 [3]=75 [4]=100)
for n in 2 3 4; do step 20 "$n" "being told of its ${rewards[$n]} silver" "Toast: ${rewards[$n]}실버가 지급되었습니다"; done
echo "ok: the new master carried the clock on; clients 2-4 show the finishing order $order"
stop_clients 2 3 4
matches
second=$(grep '^match .*(racing, 4 players)' "$scratch/matches.txt" | grep -vxF "$first" | head -n 1)
[ -n "$second" ] || fail "the backend shows no second racing match" "$scratch/matches.txt"
# (닌자1 came last in the first race and has no silver to lose: the penalty stops at a zero balance.)
settled "$second" "${accounts[1]}" | grep -q "deserted: " ||
  fail "닌자1 left mid-race without a desertion: \"$(settled "$second" "${accounts[1]}")\"" "$scratch/matches.txt"
places=([2]=3 [3]=2 [4]=1)
for n in 2 3 4; do
  settled "$second" "${accounts[$n]}" | grep -q "place ${places[$n]}: $(silver "${rewards[$n]}") silver" ||
    fail "닌자$n: not place ${places[$n]} with ${rewards[$n]} silver" "$scratch/matches.txt"
done
echo "ok: the backend charged the leaver and paid the three who stayed"

# 3. A ranked pair: 닌자1 searches and, finding no room, makes one and waits; 닌자2's search
# finds it and the ranked race begins. The first finish decides it: 닌자2 (spawn point 2, ahead
# and starting first) wins 100 silver, and the two ratings (1000 each, none stored yet) move by
# the Elo rule to 1007 and 992.
canvas=RacingRankCanvas
delays=([1]=300 [2]=0)
for n in 1 2; do race_script "$n" "$scratch/ranked$n.jsonl" "$scripts/ranked_search.jsonl"; done
rooms_made() { grep -c "'닌자1' created room" "$scratch/room.log"; }
before=$(rooms_made)
start_client 1 "$scratch/ranked1.jsonl" --real-time
deadline=$((SECONDS + 60))
until [ "$(rooms_made)" -gt "$before" ]; do
  [ "$SECONDS" -lt "$deadline" ] || fail "client 1: its ranked search made no room" "$scratch/client1.out"
  sleep 0.1
done
start_client 2 "$scratch/ranked2.jsonl" --real-time
for n in 1 2; do step 60 "$n" "loading the ranked race" "$(scene_line RacingRankScene)"; done
drawn=$(sed -n 's/.*began in room .*: ranked on Racing\/\([0-9]*\) .*/\1/p' "$scratch/room.log" | tail -n 1)
[ "$drawn" = 1 ] || fail "the ranked race is on racing map \"$drawn\"; the routes are for map 1" "$scratch/room.log"
rewards=([1]=0 [2]=100)
for n in 2 1; do
  step 120 "$n" "seeing the ranked race's end" "\"path\":\"$canvas/EndWindow/Background/Reward\""
  [ "$(shown "$n" EndWindow/Background/Reward)" = "${rewards[$n]}" ] ||
    fail "client $n: the reward shown is \"$(shown "$n" EndWindow/Background/Reward)\", not ${rewards[$n]}" "$scratch/client$n.out"
done
stop_clients 1 2
matches
ranked=$(grep -m 1 '^match .*(ranked, 2 players)' "$scratch/matches.txt") ||
  fail "the backend shows no ranked match" "$scratch/matches.txt"
settled "$ranked" "${accounts[2]}" | grep -qF "rankedWin against ${accounts[1]}: +100 silver, rating 1000 -> 1007" ||
  fail "닌자2 is not paid and rated as the winner: \"$(settled "$ranked" "${accounts[2]}")\"" "$scratch/matches.txt"
settled "$ranked" "${accounts[1]}" | grep -qF "rankedLoss against ${accounts[2]}: 0 silver, rating 1000 -> 992" ||
  fail "닌자1 is not rated as the loser: \"$(settled "$ranked" "${accounts[1]}")\"" "$scratch/matches.txt"
echo "ok: the ranked race paid and rated both: 닌자2 1007 with 100 silver, 닌자1 992"
