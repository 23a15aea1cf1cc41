#!/usr/bin/env bash
# A solo survival match of four, decided and paid by the services, over real processes: a
# backend, a room server that holds the players' deaths and eliminations to the rules and
# reports its matches to the backend, and four headless game clients. Client 1 makes a password
# room for survival on survival map 1 (solo, no trap phase); the others join and get ready; it
# starts. The players stand at their spawn points while the master's sudden attacks strike, and
# the match ends when the clock runs out (or earlier, when eliminations leave one player).
# Checked: every client shows the end window with the same standings; the room server refused
# no death and no elimination; the backend's record of the match settles each player once, by
# the place the deaths give him (tied players sharing their places' rewards), as his end window
# shows it.
# Game time runs at real time (--real-time): the room server times the match by its own clock.
# usage: online_survival_test.sh NINJA NINJA_BACKEND NINJA_ROOM_SERVER SCRIPT_FOLDER FINISH_TIMES_FILE
set -u
ninja=$1
backend=$2
room_server=$3
scripts=$4
finish_times=$5
source "$scripts/lib.sh"

# A client runs until the test has read its end and stops it.
client=(timeout 240 "$ninja" --headless)
pay_matches=true
room_flags=(--finish-times-file "$finish_times")
start_services
make_accounts 4

canvas=SurvivalNormalCanvas
# Client 1 creates the room with the survival mode, chooses map 1 and starts; the others join.
# Each then plays survival_match.jsonl.
part "$scripts/creator.jsonl" "" "# Create it" >"$scratch/creator-window.jsonl"
part "$scripts/creator.jsonl" "# Create it" "# The waiting room" >"$scratch/creator-create.jsonl"
part "$scripts/creator.jsonl" "# The waiting room" "# Stay until" >"$scratch/creator-start.jsonl"
part "$scripts/joiner.jsonl" "" "# Stay until" >"$scratch/joiner-ready.jsonl"
compose "$scratch/creator-window.jsonl" "$scripts/survival_mode.jsonl" "$scratch/creator-create.jsonl" \
  "$scripts/survival_map1.jsonl" "$scratch/creator-start.jsonl" "$scripts/survival_match.jsonl" \
  >"$scratch/player1.jsonl"
for n in 2 3 4; do compose "$scratch/joiner-ready.jsonl" "$scripts/survival_match.jsonl" >"$scratch/player$n.jsonl"; done

began=$SECONDS
meet SurvivalNormalScene
grep -q "began in room '닌자방': survival on Survival/1 with 4 players" "$scratch/room.log" ||
  fail "the room server began no survival match of 4 on survival map 1" "$scratch/room.log"
for n in 1 2 3 4; do step 180 "$n" "seeing the match's end" "\"path\":\"$canvas/EndWindow/Background/Reward\""; done
echo "ok: all four show the end window $((SECONDS - began)) s after the first client started"

# The standings ("닌자1:  3, 닌자2:  0, ...", deaths in the room's order) are the same on every client.
standings=$(shown 1 Panel/EndPlayersText)
for n in 2 3 4; do
  [ "$(shown "$n" Panel/EndPlayersText)" = "$standings" ] ||
    fail "client $n shows the standings \"$(shown "$n" Panel/EndPlayersText)\", client 1 \"$standings\"" "$scratch/client$n.out"
done
declare -a deaths
for n in 1 2 3 4; do
  deaths[$n]=$(echo "$standings" | sed 's/, /\n/g' | sed -n "s/^닌자$n:  \([0-9]*\)$/\1/p")
  [ -n "${deaths[$n]}" ] || fail "the standings \"$standings\" have no deaths of 닌자$n"
done
survivors=0
for n in 1 2 3 4; do [ "${deaths[$n]}" -lt 10 ] && survivors=$((survivors + 1)); done
# With two or more left, only the clock ends the match.
if [ "$survivors" -ge 2 ]; then
  for n in 1 2 3 4; do
    [ "$(shown "$n" Panel/Timer)" = 0 ] ||
      fail "client $n: the match of $survivors survivors ended with \"$(shown "$n" Panel/Timer)\" on the clock" "$scratch/client$n.out"
  done
fi
echo "ok: every client shows the standings $standings"

# Deaths and eliminations are the room server's to refuse; a player's own were all in the rules.
refused=$(grep ' refused (' "$scratch/room.log" | grep -e '"death"' -e '"end"')
[ -z "$refused" ] || fail "the room server refused deaths or eliminations: $refused" "$scratch/room.log"
echo "ok: the room server refused no death and no elimination"

# The backend answers a paid player's claim with success, which the game shows.
for n in 1 2 3 4; do
  reward=$(shown "$n" EndWindow/Background/Reward)
  [ "$reward" = 0 ] || step 20 "$n" "being told of its $reward silver" "Toast: ${reward}실버가 지급되었습니다"
done

# The match is over once the room empties: its record goes to the backend.
stop_clients 1 2 3 4
matches
match=$(grep -m 1 '^match .*(survival, 4 players)' "$scratch/matches.txt") ||
  fail "the backend shows no survival match of 4 players" "$scratch/matches.txt"

# Each player's settlement: "place R: S silver" or, for a group of T tied players whose lowest
# rank is R, "place R tied T: S silver", S being the rewards of the places R-T+1..R (0, 50, 75,
# 100 from the last place up) shared alike.
rewards=(0 50 75 100)
shared() {  # shared <R> <T>: the silver of each of T players tied down to rank R of 4
  local r sum=0
  for r in $(seq $(($1 - $2 + 1)) "$1"); do sum=$((sum + rewards[4 - r])); done
  echo $((sum / $2))
}
declare -a rank tied
for n in 1 2 3 4; do
  paid=$(settled "$match" "${accounts[$n]}")
  [ "$(echo "$paid" | grep -c .)" = 1 ] || fail "닌자$n is settled $(echo "$paid" | grep -c .) times" "$scratch/matches.txt"
  place=$(echo "$paid" | sed -n 's/^ *[^ ]* place \([0-9]*\)\( tied \([0-9]*\)\)\{0,1\}: \([-+0-9]*\) silver at .*/\1:\3:\4/p')
  IFS=: read -r rank[$n] tied[$n] amount <<<"$place"
  [ -n "$amount" ] || fail "닌자$n: \"$paid\" is no place" "$scratch/matches.txt"
  [ -n "${tied[$n]}" ] || tied[$n]=1
  [ "$amount" = "$(silver "$(shared "${rank[$n]}" "${tied[$n]}")")" ] ||
    fail "닌자$n: \"$paid\" does not pay the shared rewards of its places" "$scratch/matches.txt"
  # The place the deaths give: a survivor (under 10 deaths) ranks by his deaths among the
  # survivors, tied with those of as many; an eliminated player ranks alone behind them.
  if [ "${deaths[$n]}" -lt 10 ]; then
    want_rank=0 want_tied=0
    for m in 1 2 3 4; do
      [ "${deaths[$m]}" -lt 10 ] || continue
      [ "${deaths[$m]}" -le "${deaths[$n]}" ] && want_rank=$((want_rank + 1))
      [ "${deaths[$m]}" = "${deaths[$n]}" ] && want_tied=$((want_tied + 1))
    done
    [ "${rank[$n]} ${tied[$n]}" = "$want_rank $want_tied" ] ||
      fail "닌자$n with ${deaths[$n]} deaths is at \"$paid\", not rank $want_rank of $want_tied tied" "$scratch/matches.txt"
  else
    [ "${rank[$n]}" -gt "$survivors" ] && [ "${tied[$n]}" = 1 ] ||
      fail "닌자$n, eliminated, is at \"$paid\", not alone behind the $survivors survivors" "$scratch/matches.txt"
  fi
  # The end window shows the same place and reward.
  joint=""
  [ "${tied[$n]}" -ge 2 ] && joint="공동 "
  [ "$(shown "$n" EndWindow/Background/Title)" = "$joint${rank[$n]}등" ] &&
    [ "$(shown "$n" EndWindow/Background/Reward)" = "${amount#+}" ] ||
    fail "client $n shows \"$(shown "$n" EndWindow/Background/Title)\" and $(shown "$n" EndWindow/Background/Reward) silver; the backend paid \"$paid\"" "$scratch/client$n.out"
done
# The eliminated each hold a place of their own.
for n in 1 2 3 4; do
  for m in 1 2 3 4; do
    [ "$m" -lt "$n" ] && [ "${deaths[$n]}" -ge 10 ] && [ "${deaths[$m]}" -ge 10 ] && [ "${rank[$n]}" = "${rank[$m]}" ] &&
      fail "닌자$m and 닌자$n, both eliminated, share rank ${rank[$n]}" "$scratch/matches.txt"
  done
done
echo "ok: the backend settled each of the four once, by the deaths, as their end windows show:"
for n in 1 2 3 4; do echo "    닌자$n: $(settled "$match" "${accounts[$n]}" | sed 's/^ *[^ ]* //; s/ at .*//')"; done
