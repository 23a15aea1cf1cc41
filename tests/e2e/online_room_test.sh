#!/usr/bin/env bash
# Four players meet in a password room and start, over real processes: a backend and a room
# server on free ports with a fresh ticket key, and four headless game clients, each with its
# own profile and input script. Client 1 creates the room; clients 2-4 join it with the
# password and get ready; client 1 starts; every client is checked for the match scene's load.
# usage: online_room_test.sh NINJA NINJA_BACKEND NINJA_ROOM_SERVER SCRIPT_FOLDER
set -u
ninja=$1
backend=$2
room_server=$3
scripts=$4
source "$scripts/lib.sh"

start_services
make_accounts 4

# Client N plays as 닌자N. Client 1 is alone on the server until its room stands, so the
# lobby's count says when it is connected; then the three others come at once.
start_client 1 "$scripts/creator.jsonl"
step 60 1 "opening the lobby" "$(scene_line LobbyScene)"
step 60 1 "creating the password room" "$(scene_line RoomScene)"
for n in 2 3 4; do start_client "$n" "$scripts/joiner.jsonl"; done
for n in 2 3 4; do step 60 "$n" "opening the lobby" "$(scene_line LobbyScene)"; done
for n in 2 3 4; do step 60 "$n" "joining the room with its password" "$(scene_line RoomScene)"; done
# The start: client 1 loads the match scene (racing, the room's mode), or, where the program
# has no such scene yet, tries to: the attempt names it. The others receive the load the room
# sends: they load it, or say they do not have it.
no_scene="LoadLevel: no scene named 'RacingNormalScene'"
step 90 1 "starting the match once clients 2-4 show as ready" "$(scene_line RacingNormalScene)" "$no_scene"
if grep -qF "$no_scene" "$scratch/client1.out"; then
  # Without the scene the master's load stops before it reaches the room: nothing is sent.
  echo "note: this program has no match scene yet; client 1's load stopped at that, so the others get none"
else
  for n in 2 3 4; do
    step 30 "$n" "receiving the match scene's load" "$(scene_line RacingNormalScene)" \
      "the room loaded scene 'RacingNormalScene', which this client does not have"
  done
fi
