# Shared steps of the end-to-end tests, sourced by them: a scratch folder with fresh keys, a
# backend and a room server on free ports, accounts for headless game clients, the clients
# themselves, and waits for their output. Everything started is stopped when the test ends.
# The sourcing test sets: ninja, backend, room_server, scripts (the folder of this file).
source "$scripts/input_scripts.sh"

scratch=$(mktemp -d)
export NINJA_DATA_DIR="$scratch/data"
mkdir -p "$NINJA_DATA_DIR"
database="$scratch/backend.sqlite"
key="$scratch/room-ticket.key"
service_key="$scratch/service.key"  # the room server signs its match reports to the backend with it
(umask 077 && od -An -vtx1 -N32 /dev/urandom | tr -d ' \n' >"$key")
(umask 077 && od -An -vtx1 -N32 /dev/urandom | tr -d ' \n' >"$service_key")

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

# start_services: the backend and the room server, each on a free port, the room server with
# the further flags in room_flags; with pay_matches=true the room server reports its matches
# to the backend, signed with the service key. The clients' environment names both services.
pay_matches=false
room_flags=()
start_services() {
  backend_port=$(free_port)
  room_port=$(free_port)
  local backend_flags=()
  if [ "$pay_matches" = true ]; then
    backend_flags=(--service-key-file "$service_key")
    room_flags+=(--backend-url "http://127.0.0.1:$backend_port" --service-key-file "$service_key")
  fi
  "$backend" serve --address 127.0.0.1 --port "$backend_port" --database "$database" --room-ticket-key-file "$key" \
    "${backend_flags[@]}" >"$scratch/backend.log" 2>&1 &
  started+=($!)
  until_seen 20 "$scratch/backend.log" "$!" "ready on http://127.0.0.1:$backend_port" ||
    fail "the backend did not start on port $backend_port" "$scratch/backend.log"
  "$room_server" --address 127.0.0.1 --port "$room_port" --room-ticket-key-file "$key" "${room_flags[@]}" \
    >"$scratch/room.log" 2>&1 &
  started+=($!)
  room_pid=$!
  until_seen 20 "$scratch/room.log" "$!" "listening on 127.0.0.1:$room_port" ||
    fail "the room server did not start on port $room_port" "$scratch/room.log"
  echo "ok: backend on $backend_port, room server on $room_port"
  export NINJA_BACKEND_URL="http://127.0.0.1:$backend_port" NINJA_ROOM_ADDRESS=127.0.0.1 NINJA_ROOM_PORT="$room_port"
}

# Each client is a player on a device of its own. Its first start signs its device in, which
# makes the device's account; the admin commands then name it and open online play (Stage 3).
# A client's run is bounded by --frames (held frames pass at real time) and by timeout.
client=(timeout 120 "$ninja" --headless)
declare -a accounts
make_accounts() {  # make_accounts <count>: profiles player1... as 닌자1..., accounts[n] their ids
  local n
  for n in $(seq 1 "$1"); do
    "${client[@]}" --profile "player$n" --frames 1300 --input "$scripts/first_start.jsonl" >"$scratch/first$n.out" 2>&1 ||
      fail "client $n: the first start did not sign its device in" "$scratch/first$n.out"
    accounts[$n]=$(sed -n 's/.*sign-in with a code: \([0-9A-F]*\) (new)$/\1/p' "$scratch/backend.log" | tail -n 1)
    [ -n "${accounts[$n]}" ] || fail "client $n: the backend made no account for its device" "$scratch/backend.log"
    "$backend" grant-name "${accounts[$n]}" "닌자$n" --database "$database" >/dev/null &&
      "$backend" set-user-data "${accounts[$n]}" Stage 3 --database "$database" >/dev/null ||
      fail "client $n: the admin commands did not set up account ${accounts[$n]}"
  done
  echo "ok: $1 accounts named and at Stage 3"
}

declare -a pids
# start_client <n> <script> [further ninja flags]: in the background, its output in client<n>.out.
start_client() {
  local n=$1 script=$2
  shift 2
  # Started straight from this shell, so stopping timeout stops the client too.
  "${client[@]}" --profile "player$n" --frames 40000 --input "$script" "$@" >"$scratch/client$n.out" 2>&1 &
  started+=($!)
  pids[$n]=$!
}
scene_line() { echo "\"type\":\"scene\",\"name\":\"$1\""; }
# step <seconds> <n> <description> <text>...: the client's output shows one of the texts in time.
step() {
  local seconds=$1 n=$2 what=$3
  shift 3
  until_seen "$seconds" "$scratch/client$n.out" "${pids[$n]}" "$@" ||
    fail "client $n: $what did not happen" "$scratch/client$n.out"
  echo "ok: client $n: $what"
}

stop_clients() {  # stop_clients <n>...: ends those clients' processes (they leave the room)
  local n
  for n in "$@"; do kill "${pids[$n]}" 2>/dev/null; done
  for n in "$@"; do wait "${pids[$n]}" 2>/dev/null; done
}

# meet <match scene>: clients 1-4 at real time with the scripts player<n>.jsonl of the scratch
# folder: client 1 makes its room, the others join it one after the other, and each loads the
# match scene once client 1 starts.
meet() {
  local n
  start_client 1 "$scratch/player1.jsonl" --real-time
  step 60 1 "opening the lobby" "$(scene_line LobbyScene)"
  step 60 1 "creating the password room" "$(scene_line RoomScene)"
  for n in 2 3 4; do
    start_client "$n" "$scratch/player$n.jsonl" --real-time
    step 60 "$n" "joining the room with its password" "$(scene_line RoomScene)"
  done
  for n in 1 2 3 4; do step 90 "$n" "loading $1" "$(scene_line "$1")"; done
}
# shown <n> <part>: the text client n's last query of that part of $canvas (the match scene's
# canvas) showed.
shown() {
  grep -F "\"path\":\"$canvas/$2\"" "$scratch/client$1.out" | tail -n 1 | sed -n 's/.*"text":"\([^"]*\)".*/\1/p'
}

# matches: the backend's recent matches into matches.txt, once the last one is recorded.
matches() {
  local deadline=$((SECONDS + 20))
  while :; do
    "$backend" list-matches --database "$database" >"$scratch/matches.txt" || fail "list-matches failed"
    head -n 1 "$scratch/matches.txt" | grep -q ', recorded ' && return
    [ "$SECONDS" -lt "$deadline" ] || fail "the last match was never recorded" "$scratch/matches.txt"
    sleep 0.5
  done
}
# settled <match line> <account>: the settlements of that account printed under the match.
settled() {
  awk -v match_line="$1" -v account="$2" '
    /^match / { inside = ($0 == match_line) ; next }
    inside && $1 == account { print }' "$scratch/matches.txt"
}
silver() { if [ "$1" -gt 0 ]; then echo "+$1"; else echo "$1"; fi; }  # as the backend prints an amount
