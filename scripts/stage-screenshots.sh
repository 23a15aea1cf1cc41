#!/usr/bin/env bash
# Draws the start, middle and goal of every story stage that has a recorded clear, by replaying
# the recording headless and saving the frame: docs/screenshots/stage-<code>-{start,middle,goal}.png.
# usage: scripts/stage-screenshots.sh NINJA_BINARY [STAGE_CODE...]
set -euo pipefail
cd "$(dirname "$0")/.."
ninja=$1; shift
export SDL_VIDEODRIVER="${SDL_VIDEODRIVER:-offscreen}" SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"
codes=("$@")
if [ ${#codes[@]} -eq 0 ]; then
  for recording in tests/stages/Map*-*.jsonl; do
    code=$(basename "$recording" .jsonl); codes+=("${code#Map}")
  done
fi
for code in "${codes[@]}"; do
  recording="tests/stages/Map$code.jsonl"
  end=$(sed -n 's/^{"frame": *\([0-9]*\), *"end": *true}$/\1/p' "$recording")
  # The start window is up until the recording's first key; the goal is a few frames before the end.
  for shot in "start:2" "middle:$((end / 2))" "goal:$((end - 10))"; do
    name=${shot%%:*} frame=${shot#*:}
    "$ninja" --headless --stage "$code" --input "$recording" --frames "$frame" --width 540 --height 1110 \
      --screenshot "docs/screenshots/stage-$code-$name.png" >/dev/null
  done
  echo "stage $code: start, middle (frame $((end / 2))), goal (frame $((end - 10)))"
done
