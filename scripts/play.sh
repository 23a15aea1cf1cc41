#!/usr/bin/env bash
# Builds the game and its services (release), starts the services that are not running yet
# on this machine, then starts the game. Extra arguments go to the game, for example
# --headless --frames 600.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)" --target ninja ninja-backend

data="${NINJA_DATA_DIR:-${XDG_DATA_HOME:-$HOME/.local/share}/ninja}"
mkdir -p "$data"

# True when something accepts connections on 127.0.0.1:$1.
listening() { (exec 3<>"/dev/tcp/127.0.0.1/$1") 2>/dev/null; }

# start_service <name> <port> <command...>: starts it in the background unless the port is
# taken already, and waits (up to 5 s) until it accepts connections.
start_service() {
  local name=$1 port=$2
  shift 2
  if listening "$port"; then
    echo "$name: already running on port $port"
    return
  fi
  "$@" >>"$data/$name.log" 2>&1 &
  for _ in $(seq 50); do
    listening "$port" && { echo "$name: started on port $port (log: $data/$name.log)"; return; }
    sleep 0.1
  done
  echo "$name: did not start; see $data/$name.log" >&2
}

start_service ninja-backend 47110 build/release/apps/ninja-backend/ninja-backend --address 127.0.0.1 --port 47110
exec build/release/apps/ninja/ninja "$@"
