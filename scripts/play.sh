#!/usr/bin/env bash
# Builds the game and its services (release), starts the services that are not running yet
# on this machine, then starts the game; the services this script started end with the game.
# Extra arguments go to the game, for example --headless --frames 600.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)" --target ninja ninja-backend ninja-room-server

data="${NINJA_DATA_DIR:-${XDG_DATA_HOME:-$HOME/.local/share}/ninja}"
mkdir -p "$data"

# The keys the two services share, each made once (32 random bytes as 64 hexadecimal digits,
# readable by this user only): the backend signs room tickets with the first and the room server
# checks them; the room server signs its match reports with the second and the backend checks them.
make_key() {
  if [ ! -s "$1" ]; then
    (umask 077 && od -An -vtx1 -N32 /dev/urandom | tr -d ' \n' >"$1")
  fi
  chmod 600 "$1"
}
key="$data/room-ticket.key"
service_key="$data/service.key"
make_key "$key"
make_key "$service_key"

# The services started here, stopped when the script ends (however it ends).
started=()
stop_started() {
  local pid
  for pid in "${started[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${started[@]}"; do wait "$pid" 2>/dev/null || true; done
}
trap stop_started EXIT

# True when something accepts TCP connections on 127.0.0.1:$1.
tcp_listening() { (exec 3<>"/dev/tcp/127.0.0.1/$1") 2>/dev/null; }
# True when a UDP socket is bound to port $1.
udp_listening() { [ -n "$(ss -Hlun "sport = :$1")" ]; }

# start_service <name> <tcp|udp> <port> <command...>: starts it in the background unless the
# port is taken already, and waits (up to 5 s) until it listens.
start_service() {
  local name=$1 protocol=$2 port=$3
  shift 3
  if "${protocol}_listening" "$port"; then
    echo "$name: already running on port $port"
    return
  fi
  "$@" >>"$data/$name.log" 2>&1 &
  local pid=$!
  started+=("$pid")
  for _ in $(seq 50); do
    "${protocol}_listening" "$port" && { echo "$name: started on port $port (log: $data/$name.log)"; return; }
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  echo "$name: did not start; see $data/$name.log" >&2
}

start_service ninja-backend tcp 47110 build/release/apps/ninja-backend/ninja-backend --address 127.0.0.1 --port 47110 \
  --room-ticket-key-file "$key" --service-key-file "$service_key"
start_service ninja-room-server udp 7420 build/release/apps/ninja-room-server/ninja-room-server --address 127.0.0.1 \
  --port 7420 --room-ticket-key-file "$key" --service-key-file "$service_key" \
  --backend-url http://127.0.0.1:47110 --finish-times-file assets/config/finish_times.json
status=0
build/release/apps/ninja/ninja "$@" || status=$?
exit "$status"
