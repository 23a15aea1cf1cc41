#!/usr/bin/env bash
# Replays each story stage's recorded run through the real stage flow (start window, play, clear
# window) in the headless game. A run fails when the stage is not cleared, when two replays of the
# same recording differ, or when its clear frame, clear time or final state moved away from the
# values kept beside the recording (Map<S>-<N>.expected); the message names what moved. Variants of
# the recordings (the table below) check that the stages ask for what they teach.
# With --rerecord the expected values are written from this build instead of compared.
# usage: stage_clear_test.sh [--rerecord] NINJA_BINARY RECORDINGS_FOLDER
set -u
rerecord=false
if [ "${1:-}" = --rerecord ]; then rerecord=true; shift; fi
ninja=$1
recordings=$2
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
failures=0

check() {  # check <description> <command...>
  local what=$1; shift
  if "$@"; then echo "ok: $what"; else echo "FAILED: $what"; failures=$((failures + 1)); fi
}
fail() {  # fail <message>
  echo "FAILED: $1"; failures=$((failures + 1))
}

# play <stage> <script> <out>: replays the script until its end line, asking in every frame for
# the clear window (to find the frame it opens in) and, in the last frame, for the failure
# window, the clear time and the ninja.
play() {
  local stage=$1 script=$2 out=$3
  local end
  end=$(sed -n 's/^{"frame": *\([0-9]*\), *"end": *true}$/\1/p' "$script")
  if [ -z "$end" ]; then echo "$script has no end line"; return 1; fi
  rm -f "$out.end"
  # Input lines must come in frame order: each frame's query goes after that frame's own lines.
  awk -v end="$end" -v stage="$stage" '
    function queries_until(frame) {
      while (asked < frame) { asked++; printf "{\"frame\": %d, \"query\": \"StoryCanvas/ClearWindow\"}\n", asked }
    }
    { match($0, /"frame": *[0-9]+/); n = substr($0, RSTART, RLENGTH); sub(/.*: */, "", n)
      queries_until(n - 1); print }
    END {
      queries_until(end)
      split("StoryCanvas/FailedWindow StoryCanvas/ClearWindow/Panel/Current Map" stage "/Stage/Ninja", paths, " ")
      for (i = 1; i <= 3; i++) printf "{\"frame\": %d, \"query\": \"%s\"}\n", end, paths[i]
    }' "$script" >"$scratch/input.jsonl"
  "$ninja" --headless --stage "$stage" --input "$scratch/input.jsonl" >"$out" 2>&1 || return
  grep "^{\"frame\":$end,\"type\":\"object\"" "$out" >"$out.end"
}

shown() {  # shown <out> <window>: in the last frame the window was found and is shown
  grep -F "\"path\":\"StoryCanvas/$2\"" "$1.end" | grep -q '"activeSelf":true'
}
hidden() {  # hidden <out> <window>: in the last frame the window was found and is not shown
  grep -F "\"path\":\"StoryCanvas/$2\"" "$1.end" | grep -q '"activeSelf":false'
}
clear_frame() {  # the first frame with the clear window shown
  grep -F '"path":"StoryCanvas/ClearWindow"' "$1" | grep '"activeSelf":true' | head -n 1 | sed 's/^{"frame":\([0-9]*\),.*/\1/'
}
clear_time() {  # the clear window's time text
  grep -F '"path":"StoryCanvas/ClearWindow/Panel/Current"' "$1.end" | grep -o '"text":"[0-9.]*"' | head -n 1 | sed 's/.*:"\(.*\)"/\1/'
}
# The ninja's final state: its position and rotation and its Ninja component's fields (weapons,
# timers, slide and log state), as the runner prints them, floats at full precision. The release
# and the sanitizer builds give the same bits here.
final_state() {  # final_state <out> <stage>
  local ninja_line
  ninja_line=$(grep -F '"path":"Map'"$2"'/Stage/Ninja"' "$1.end")
  printf '%s %s %s\n' "$(grep -o '"position":\[[^]]*\]' <<<"$ninja_line" | tail -n 1)" \
    "$(grep -o '"rotation":[^,]*' <<<"$ninja_line" | tail -n 1)" \
    "$(grep -o '{"enabled":[a-z]*,"fields":{[^}]*},"type":"Ninja"}' <<<"$ninja_line")"
}
state_hash() {  # state_hash <out> <stage>
  final_state "$1" "$2" | sha256sum | cut -c1-16
}
expected() {  # expected <file> <key>: the value kept for key, empty when there is none
  sed -n "s/^$2 //p" "$1" 2>/dev/null | head -n 1
}
# compare <stage> <what> <expected> <actual>: fails with "<stage>: <what> <expected> → <actual>".
compare() {
  if [ "$3" = "$4" ]; then echo "ok: $1: $2 $4"; else fail "$1: $2 $3 → $4"; fi
}

# Every stage with a recording: Map<S>-<N>.jsonl clears stage S-N.
for recording in "$recordings"/Map*-*.jsonl; do
  stage=$(basename "$recording" .jsonl)
  stage=${stage#Map}
  failures_before=$failures
  play "$stage" "$recording" "$scratch/first.out"; rc=$?
  check "$stage: the recorded run exits 0" test "$rc" -eq 0
  [ "$rc" -eq 0 ] || continue
  check "$stage: the recorded run ends with the clear window" shown "$scratch/first.out" ClearWindow
  check "$stage: the recorded run does not fail" hidden "$scratch/first.out" FailedWindow
  frame=$(clear_frame "$scratch/first.out")
  time=$(clear_time "$scratch/first.out")
  hash=$(state_hash "$scratch/first.out" "$stage")
  check "$stage: the ninja's final state is read" grep -q '"position":.*"type":"Ninja"' <<<"$(final_state "$scratch/first.out" "$stage")"
  check "$stage: the clear window shows the run's time" test -n "$time" -a "$time" != 0.00
  play "$stage" "$recording" "$scratch/second.out"
  check "$stage: a second replay clears in the same frame" test "$(clear_frame "$scratch/second.out")" = "$frame"
  check "$stage: a second replay clears in the same time" test "$(clear_time "$scratch/second.out")" = "$time"
  check "$stage: a second replay ends in the same state" test "$(state_hash "$scratch/second.out" "$stage")" = "$hash"

  expectations="${recording%.jsonl}.expected"
  name=Map$stage
  if $rerecord; then
    if [ -z "$frame" ] || [ "$failures" -ne "$failures_before" ]; then fail "$name: not re-recorded, the run above must clear first"; continue; fi
    for line in "clear_frame $frame" "clear_time $time" "state_hash $hash"; do
      key=${line%% *}
      old=$(expected "$expectations" "$key")
      [ "$old" = "${line#* }" ] || echo "re-recorded: $name: ${key//_/ } ${old:-(none)} → ${line#* }"
    done
    printf 'clear_frame %s\nclear_time %s\nstate_hash %s\n' "$frame" "$time" "$hash" >"$expectations"
    continue
  fi
  if [ ! -f "$expectations" ]; then
    fail "$name: no expected values beside the recording ($(basename "$expectations")); write them with tests/stages/rerecord-expectations.sh"
    continue
  fi
  compare "$name" "clear frame" "$(expected "$expectations" clear_frame)" "${frame:-(not cleared)}"
  compare "$name" "clear time" "$(expected "$expectations" clear_time)" "${time:-(none)}"
  old_hash=$(expected "$expectations" state_hash)
  compare "$name" "final state hash" "$old_hash" "$hash"
  [ "$old_hash" = "$hash" ] || echo "  $name final state now: $(final_state "$scratch/first.out" "$stage")"
done

# Expected values whose recording is gone would never be checked.
for expectations in "$recordings"/Map*-*.expected; do
  [ -e "$expectations" ] || continue
  [ -f "${expectations%.expected}.jsonl" ] || fail "$(basename "$expectations") has no recording beside it"
done

# Variants: each recording changed so the stage's lesson is skipped, and how the stage then ends.
#   no-kunai  the recording without its kunai throws (key a)
#   no-slide  the recording without its slides (key s)
#   blind     start and only hold right
# Outcomes: failed (the failure window, no clear) or undecided (neither window: the ninja is
# stopped, still playing).
printf '%s\n' '{"frame": 3, "key": "space", "down": true}' '{"frame": 4, "key": "space", "down": false}' \
  '{"frame": 8, "key": "right", "down": true}' '{"frame": 600, "end": true}' >"$scratch/blind.jsonl"
while read -r stage run outcome why; do
  case $stage in ''|'#'*) continue ;; esac
  case $run in
    no-kunai) grep -v '"key": "a"' "$recordings/Map$stage.jsonl" >"$scratch/variant.jsonl" ;;
    no-slide) grep -v '"key": "s"' "$recordings/Map$stage.jsonl" >"$scratch/variant.jsonl" ;;
    blind) cp "$scratch/blind.jsonl" "$scratch/variant.jsonl" ;;
    *) fail "$stage $run: unknown variant"; continue ;;
  esac
  play "$stage" "$scratch/variant.jsonl" "$scratch/variant.out"; rc=$?
  check "$stage $run ($why): the run exits 0" test "$rc" -eq 0
  [ "$rc" -eq 0 ] || continue
  check "$stage $run ($why): not cleared" hidden "$scratch/variant.out" ClearWindow
  case $outcome in
    failed) check "$stage $run ($why): the failure window ends it" shown "$scratch/variant.out" FailedWindow ;;
    undecided) check "$stage $run ($why): still playing, nothing failed" hidden "$scratch/variant.out" FailedWindow ;;
    *) fail "$stage $run: unknown outcome $outcome" ;;
  esac
done <<'TABLE'
# stage run       outcome    why
1-2     no-kunai  undecided  the high wall is too high for a jump
1-2     blind     failed     the spikes of the first pit
1-3     no-kunai  undecided  the first cliff stops the ninja
1-4     blind     failed     the first pit is too wide to jump, its spikes
1-5     no-kunai  failed     the jump at the moving cliff ends on the spikes
1-6     blind     failed     the first plant's body
1-7     no-slide  failed     a pendulum
1-8     no-kunai  undecided  the high wall stops the ninja
2-1     blind     failed     the first patrolling disciple
2-1     no-kunai  undecided  the bombs blow the ninja back into their yard
2-2     no-kunai  undecided  the first cliff of the climb stops the ninja
2-2     no-slide  failed     the flame that patrols at head height
2-3     no-slide  failed     the second blade (the first has a sliding zone under it)
2-3     no-kunai  failed     the jump at the first moving cliff ends on the spikes
2-4     blind     failed     the lamp darkens the view, then the first plant
2-5     no-kunai  failed     the boss keeps its energy and its sword
2-6     no-kunai  failed     the first bow stays and its arrows
2-6     no-slide  failed     a blade of the last level
TABLE

[ "$failures" -eq 0 ]
