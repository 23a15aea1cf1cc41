#!/usr/bin/env bash
# Draws the start, middle and goal of every story stage that has a recorded clear, by replaying
# the recording headless and saving the frame: docs/screenshots/stage-<code>-{start,middle,goal}.png.
# Without stage codes it also draws the tutorial: docs/screenshots/tutorial-{start,middle}.png.
# usage: scripts/stage-screenshots.sh NINJA_BINARY [STAGE_CODE...]
#
# The start is half a second after the recording's first key (the key that closes the start
# window), the goal a fifth of a second before the ninja reaches the finish (the recorded clear
# time after that key). When ninja-backend is built beside the game (or NINJA_BACKEND_URL is
# set), the runs sign in to it, so that no sign-in toast covers the pictures; the game's data
# and the backend's database then live in a scratch folder.
set -euo pipefail
cd "$(dirname "$0")/.."
ninja=$1; shift
export SDL_VIDEODRIVER="${SDL_VIDEODRIVER:-offscreen}" SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"
codes=("$@")
tutorial=$([ ${#codes[@]} -eq 0 ] && echo yes || echo no)
if [ ${#codes[@]} -eq 0 ]; then
  for recording in tests/stages/Map*-*.jsonl; do
    code=$(basename "$recording" .jsonl); codes+=("${code#Map}")
  done
fi

scratch=$(mktemp -d)
backend_pid=""
cleanup() {
  if [ -n "$backend_pid" ]; then kill "$backend_pid" 2>/dev/null || true; wait "$backend_pid" 2>/dev/null || true; fi
  rm -rf "$scratch"
}
trap cleanup EXIT

backend="$(dirname "$ninja")/../ninja-backend/ninja-backend"
if [ -z "${NINJA_BACKEND_URL:-}" ] && [ -x "$backend" ]; then
  "$backend" serve --port 0 --database "$scratch/backend.sqlite" >"$scratch/backend.out" 2>"$scratch/backend.err" &
  backend_pid=$!
  for _ in $(seq 50); do
    url=$(sed -n 's/^ninja-backend: ready on \(http[^ ]*\).*/\1/p' "$scratch/backend.out")
    [ -n "$url" ] && break
    sleep 0.1
  done
  if [ -z "$url" ]; then echo "ninja-backend did not start:" >&2; cat "$scratch/backend.err" >&2; exit 1; fi
  export NINJA_BACKEND_URL=$url NINJA_DATA_DIR="$scratch/game"
fi

# clear_time <code> <recording>: the clear window's time at the recording's end.
clear_time() {
  local end=$3
  { cat "$2"; printf '{"frame": %s, "query": "StoryCanvas/ClearWindow/Panel/Current"}\n' "$end"; } >"$scratch/input.jsonl"
  "$ninja" --headless --stage "$1" --input "$scratch/input.jsonl" 2>&1 |
    grep -F '"path":"StoryCanvas/ClearWindow/Panel/Current"' | grep -o '"text":"[0-9.]*"' | head -n 1 |
    sed 's/.*:"\(.*\)"/\1/'
}

for code in "${codes[@]}"; do
  recording="tests/stages/Map$code.jsonl"
  end=$(sed -n 's/^{"frame": *\([0-9]*\), *"end": *true}$/\1/p' "$recording")
  first=$(head -n 1 "$recording" | sed -n 's/^{"frame": *\([0-9]*\),.*/\1/p')
  time=$(clear_time "$code" "$recording" "$end")
  if [ -z "$time" ]; then echo "stage $code: the recording does not clear" >&2; exit 1; fi
  goal=$(awk -v first="$first" -v time="$time" 'BEGIN { printf "%d", first + time * 60 - 12 }')
  for shot in "start:$((first + 30))" "middle:$((end / 2))" "goal:$goal"; do
    name=${shot%%:*} frame=${shot#*:}
    "$ninja" --headless --stage "$code" --input "$recording" --frames "$frame" --width 540 --height 1110 \
      --screenshot "docs/screenshots/stage-$code-$name.png" >/dev/null
  done
  echo "stage $code: start (frame $((first + 30))), middle (frame $((end / 2))), goal (frame $goal, clear $time s)"
done

if [ "$tutorial" = yes ]; then
  # The first step's message at the start; then a walk to the target and a kunai on its way to it.
  printf '%s\n' '{"frame": 60, "key": "right", "down": true}' '{"frame": 120, "key": "right", "down": false}' \
    '{"frame": 124, "key": "a", "down": true}' '{"frame": 126, "key": "a", "down": false}' >"$scratch/tutorial.jsonl"
  for shot in "start:30" "middle:134"; do
    name=${shot%%:*} frame=${shot#*:}
    "$ninja" --headless --scene TutorialScene --input "$scratch/tutorial.jsonl" --frames "$frame" --width 540 \
      --height 1110 --screenshot "docs/screenshots/tutorial-$name.png" >/dev/null
  done
  echo "tutorial: start (frame 30), middle (frame 134)"
fi
