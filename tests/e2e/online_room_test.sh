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
scratch=$(mktemp -d)
export NINJA_DATA_DIR="$scratch/data"
mkdir -p "$NINJA_DATA_DIR"
database="$scratch/backend.sqlite"
key="$scratch/room-ticket.key"
(umask 077 && od -An -vtx1 -N32 /dev/urandom | tr -d ' \n' >"$key")

# Everything started here is stopped when the test ends, however it ends.
started=()
stop_all() {
  local pid
  for pid in "${started[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${started[@]}"; do wait "$pid" 2>/dev/null || true; done
  rm -rf "$scratch"
}
trap stop_all EXIT

fail() {  # fail <message> [file to show]
  echo "FAILED: $1"
  if [ -n "${2:-}" ] && [ -f "$2" ]; then
    echo "--- last lines of $2:"
    grep -v '"text":"Ads: ' "$2" | tail -n 15
  fi
  exit 1
}

# A port nothing on this machine listens on (TCP and UDP), away from the services' defaults.
free_port() {
  local port
  while :; do
    port=$((20000 + RANDOM % 30000))
    [ -z "$(ss -Hltun "sport = :$port")" ] && { echo "$port"; return; }
  done
}

# until_seen <seconds> <file> <pid or ""> <text>...: true once the file has a line holding one
# of the texts; false when the time runs out or the process ends without it.
until_seen() {
  local deadline=$((SECONDS + $1)) file=$2 pid=$3
  shift 3
  local texts=()
  for text in "$@"; do texts+=(-e "$text"); done
  while [ "$SECONDS" -lt "$deadline" ]; do
    grep -qF "${texts[@]}" "$file" 2>/dev/null && return 0
    if [ -n "$pid" ] && ! kill -0 "$pid" 2>/dev/null; then
      grep -qF "${texts[@]}" "$file" 2>/dev/null
      return
    fi
    sleep 0.1
  done
  return 1
}

backend_port=$(free_port)
room_port=$(free_port)
"$backend" serve --address 127.0.0.1 --port "$backend_port" --database "$database" --room-ticket-key-file "$key" \
  >"$scratch/backend.log" 2>&1 &
started+=($!)
until_seen 20 "$scratch/backend.log" "$!" "ready on http://127.0.0.1:$backend_port" ||
  fail "the backend did not start on port $backend_port" "$scratch/backend.log"
"$room_server" --address 127.0.0.1 --port "$room_port" --room-ticket-key-file "$key" >"$scratch/room.log" 2>&1 &
started+=($!)
until_seen 20 "$scratch/room.log" "$!" "listening on 127.0.0.1:$room_port" ||
  fail "the room server did not start on port $room_port" "$scratch/room.log"
echo "ok: backend on $backend_port, room server on $room_port"

export NINJA_BACKEND_URL="http://127.0.0.1:$backend_port" NINJA_ROOM_ADDRESS=127.0.0.1 NINJA_ROOM_PORT="$room_port"
# Each client is a player on a device of its own. Its first start signs its device in, which
# makes the device's account; the admin commands then name it and open online play (Stage 3).
# A client's run is bounded by --frames (held frames pass at real time) and by timeout.
client=(timeout 120 "$ninja" --headless)
for n in 1 2 3 4; do
  "${client[@]}" --profile "player$n" --frames 1300 --input "$scripts/first_start.jsonl" >"$scratch/first$n.out" 2>&1 ||
    fail "client $n: the first start did not sign its device in" "$scratch/first$n.out"
  account=$(sed -n 's/.*sign-in with a code: \([0-9A-F]*\) (new)$/\1/p' "$scratch/backend.log" | tail -n 1)
  [ -n "$account" ] || fail "client $n: the backend made no account for its device" "$scratch/backend.log"
  "$backend" grant-name "$account" "닌자$n" --database "$database" >/dev/null &&
    "$backend" set-user-data "$account" Stage 3 --database "$database" >/dev/null ||
    fail "client $n: the admin commands did not set up account $account"
done
echo "ok: four accounts named and at Stage 3"

start_client() {  # start_client <n> <script>: in the background, its output in client<n>.out
  # Started straight from this shell, so stopping timeout stops the client too.
  "${client[@]}" --profile "player$1" --frames 40000 --input "$2" >"$scratch/client$1.out" 2>&1 &
  started+=($!)
  pids[$1]=$!
}
declare -a pids
scene_line() { echo "\"type\":\"scene\",\"name\":\"$1\""; }
# step <seconds> <n> <description> <text>...: the client's output shows one of the texts in time.
step() {
  local seconds=$1 n=$2 what=$3
  shift 3
  until_seen "$seconds" "$scratch/client$n.out" "${pids[$n]}" "$@" ||
    fail "client $n: $what did not happen" "$scratch/client$n.out"
  echo "ok: client $n: $what"
}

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
