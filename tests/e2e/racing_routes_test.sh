#!/usr/bin/env bash
# Replays every route under routes/ on its racing map, alone (`ninja --map`: the start line is
# open, a failure sends the ninja back to its spawn point): each must reach the goal however its
# first line falls on the physics steps (a step is 1.2 frames, so six start frames in a row), and
# never sooner than the map's minimum in the finish times file, which the room server would refuse.
# usage: racing_routes_test.sh NINJA ROUTES_FOLDER FINISH_TIMES_FILE
set -u
ninja=$1
routes=$2
finish_times=$3
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
export NINJA_DATA_DIR="$scratch/data"
source "$(dirname "$0")/input_scripts.sh"
failures=0

for route in "$routes"/RacingMap*-*.jsonl; do
  name=$(basename "$route" .jsonl)
  number=${name#RacingMap}
  number=${number%%-*}
  spawn=$(sed -n 's/^# spawn: *//p' "$route")
  minimum=$(grep -o "\"Racing/$number\": *[0-9.]*" "$finish_times" | sed 's/.*: *//')
  first=$(shift_frames 0 "$route" | head -n 1 | sed 's/^{"frame": \([0-9]*\).*/\1/')
  if [ -z "$spawn" ] || [ -z "$minimum" ]; then
    echo "FAILED: $name: needs a \"# spawn: X,Y\" line and a minimum for Racing/$number in $finish_times"
    failures=$((failures + 1))
    continue
  fi
  for shift in 0 1 2 3 4 5; do
    shift_frames "$shift" "$route" >"$scratch/input.jsonl"
    "$ninja" --headless --map "Multi/Racing/RacingMap$number" --spawn "$spawn" --input "$scratch/input.jsonl" \
      >"$scratch/out" 2>&1
    goal=$(sed -n 's/.*"text":"Goal reached in frame \([0-9]*\) after.*/\1/p' "$scratch/out")
    if [ -z "$goal" ]; then
      echo "FAILED: $name, started $shift frames later: the ninja did not reach the goal"
      grep -F '"The ninja failed' "$scratch/out" | head -n 3
      failures=$((failures + 1))
      continue
    fi
    seconds=$(awk -v frames=$((goal - first - shift)) 'BEGIN { printf "%.2f", frames / 60 }')
    if awk -v s="$seconds" -v m="$minimum" 'BEGIN { exit !(s < m) }'; then
      echo "FAILED: $name, started $shift frames later: the goal after $seconds s, sooner than the minimum $minimum s"
      failures=$((failures + 1))
    else
      echo "ok: $name, started $shift frames later: the goal after $seconds s (minimum $minimum s)"
    fi
  done
done
exit $((failures > 0))
