#!/usr/bin/env bash
# Replays each story stage's recorded run through the real stage flow (start window, play, clear
# window) in the headless game and fails when the stage is not cleared, or when two replays of
# the same recording differ. Variants of the recordings check that the stages ask for what they
# teach: without its kunai the high wall of 1-2 and the cliffs of 1-3 stop the ninja, running
# blindly into 1-2, 1-4 or 1-6 ends on their spikes or plant, without its kunai the moving cliff
# of 1-5 is missed and the wall of 1-8 stops the ninja, and without its slides 1-7 ends under a
# pendulum; in season 2, running blindly into 2-1 ends on a patrol, without its kunai the bombs
# of 2-1 blow the ninja back into their yard, the first cliff of 2-2 stops it and the first
# moving cliff of 2-3 is missed, and without their slides 2-2 ends on a flame and 2-3 under a
# blade; running blindly into 2-4 ends on its first plant, without its kunai the boss of 2-5
# wins and an arrow of 2-6 ends the run, and without its slides 2-6 ends under a blade.
# usage: stage_clear_test.sh NINJA_BINARY RECORDINGS_FOLDER
set -u
ninja=$1
recordings=$2
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
failures=0

check() {  # check <description> <command...>
  local what=$1; shift
  if "$@"; then echo "ok: $what"; else echo "FAILED: $what"; failures=$((failures + 1)); fi
}

# play <stage> <script> <out>: replays the script until its end line and asks, in the last
# frame, for the clear and failure windows, the clear time and the ninja.
play() {
  local stage=$1 script=$2 out=$3
  local end
  end=$(sed -n 's/^{"frame": *\([0-9]*\), *"end": *true}$/\1/p' "$script")
  if [ -z "$end" ]; then echo "$script has no end line"; return 1; fi
  { cat "$script"
    for path in StoryCanvas/ClearWindow StoryCanvas/FailedWindow StoryCanvas/ClearWindow/Panel/Current "Map$stage/Stage/Ninja"; do
      printf '{"frame": %s, "query": "%s"}\n' "$end" "$path"
    done
  } >"$scratch/input.jsonl"
  "$ninja" --headless --stage "$stage" --input "$scratch/input.jsonl" >"$out" 2>&1
}

shown() {  # shown <out> <window>: the window was found and is shown
  grep '"type":"object"' "$1" | grep -F "\"path\":\"StoryCanvas/$2\"" | grep -q '"activeSelf":true'
}
hidden() {  # hidden <out> <window>: the window was found and is not shown
  grep '"type":"object"' "$1" | grep -F "\"path\":\"StoryCanvas/$2\"" | grep -q '"activeSelf":false'
}
clear_time() {  # the clear window's time text
  grep -F '"path":"StoryCanvas/ClearWindow/Panel/Current"' "$1" | grep -o '"text":"[0-9.]*"' | head -n 1 | sed 's/.*:"\(.*\)"/\1/'
}
ninja_place() {  # the ninja's position at the end
  grep -F '"path":"Map'"$2"'/Stage/Ninja"' "$1" | grep -o '"position":\[[^]]*\]' | tail -n 1
}

# Every stage with a recording: Map<S>-<N>.jsonl clears stage S-N.
for recording in "$recordings"/Map*-*.jsonl; do
  stage=$(basename "$recording" .jsonl)
  stage=${stage#Map}
  play "$stage" "$recording" "$scratch/first.out"; rc=$?
  check "$stage: the recorded run exits 0" test "$rc" -eq 0
  check "$stage: the recorded run ends with the clear window" shown "$scratch/first.out" ClearWindow
  check "$stage: the recorded run does not fail" hidden "$scratch/first.out" FailedWindow
  time=$(clear_time "$scratch/first.out")
  echo "$stage: clear time $time"
  check "$stage: the clear window shows the run's time" bash -c "test -n '$time' && test '$time' != 0.00"
  play "$stage" "$recording" "$scratch/second.out"
  check "$stage: a second replay clears in the same time" test "$(clear_time "$scratch/second.out")" = "$time"
  check "$stage: a second replay ends at the same place" \
    test "$(ninja_place "$scratch/second.out" "$stage")" = "$(ninja_place "$scratch/first.out" "$stage")"
done

# The same run without the kunai throw: the wall is too high for a jump, nothing is decided.
grep -v '"key": "a"' "$recordings/Map1-2.jsonl" >"$scratch/no-kunai.jsonl"
play 1-2 "$scratch/no-kunai.jsonl" "$scratch/no-kunai.out"
check "1-2 without a kunai: not cleared" hidden "$scratch/no-kunai.out" ClearWindow
check "1-2 without a kunai: still playing, nothing failed" hidden "$scratch/no-kunai.out" FailedWindow

# Start and only run right: through the first tunnel and into the spiked pit.
printf '%s\n' '{"frame": 3, "key": "space", "down": true}' '{"frame": 4, "key": "space", "down": false}' \
  '{"frame": 8, "key": "right", "down": true}' '{"frame": 600, "end": true}' >"$scratch/blind.jsonl"
play 1-2 "$scratch/blind.jsonl" "$scratch/blind.out"
check "1-2 run blindly: the spikes end it" shown "$scratch/blind.out" FailedWindow
check "1-2 run blindly: not cleared" hidden "$scratch/blind.out" ClearWindow

# The same run without the kunai throws: the first cliff of 1-3 stops the ninja, nothing is decided.
grep -v '"key": "a"' "$recordings/Map1-3.jsonl" >"$scratch/no-kunai-1-3.jsonl"
play 1-3 "$scratch/no-kunai-1-3.jsonl" "$scratch/no-kunai-1-3.out"
check "1-3 without a kunai: not cleared" hidden "$scratch/no-kunai-1-3.out" ClearWindow
check "1-3 without a kunai: still playing, nothing failed" hidden "$scratch/no-kunai-1-3.out" FailedWindow

# Start and only run right: the first pit of 1-4 is too wide to jump, and its spikes end it.
play 1-4 "$scratch/blind.jsonl" "$scratch/blind-1-4.out"
check "1-4 run blindly: the spikes end it" shown "$scratch/blind-1-4.out" FailedWindow
check "1-4 run blindly: not cleared" hidden "$scratch/blind-1-4.out" ClearWindow

# The same run without the kunai throws: the jump at the moving cliff of 1-5 ends on the spikes.
grep -v '"key": "a"' "$recordings/Map1-5.jsonl" >"$scratch/no-kunai-1-5.jsonl"
play 1-5 "$scratch/no-kunai-1-5.jsonl" "$scratch/no-kunai-1-5.out"
check "1-5 without a kunai: the spikes end it" shown "$scratch/no-kunai-1-5.out" FailedWindow
check "1-5 without a kunai: not cleared" hidden "$scratch/no-kunai-1-5.out" ClearWindow

# Without its slides 1-7 ends under a pendulum.
grep -v '"key": "s"' "$recordings/Map1-7.jsonl" >"$scratch/no-slide.jsonl"
play 1-7 "$scratch/no-slide.jsonl" "$scratch/no-slide.out"
check "1-7 without sliding: a pendulum ends it" shown "$scratch/no-slide.out" FailedWindow
check "1-7 without sliding: not cleared" hidden "$scratch/no-slide.out" ClearWindow

# Without its kunai the high wall of 1-8 stops the ninja, nothing is decided.
grep -v '"key": "a"' "$recordings/Map1-8.jsonl" >"$scratch/no-kunai-18.jsonl"
play 1-8 "$scratch/no-kunai-18.jsonl" "$scratch/no-kunai-18.out"
check "1-8 without a kunai: not cleared" hidden "$scratch/no-kunai-18.out" ClearWindow
check "1-8 without a kunai: still playing, nothing failed" hidden "$scratch/no-kunai-18.out" FailedWindow

# Running blindly into 1-6 ends on the first plant's body.
play 1-6 "$scratch/blind.jsonl" "$scratch/blind-16.out"
check "1-6 run blindly: the plant ends it" shown "$scratch/blind-16.out" FailedWindow

# Running blindly into 2-1 ends on the first patrolling disciple.
play 2-1 "$scratch/blind.jsonl" "$scratch/blind-21.out"
check "2-1 run blindly: a patrol ends it" shown "$scratch/blind-21.out" FailedWindow

# Without its kunai the bombs of 2-1 cannot be disarmed: they blow the ninja back against the
# bomb yard's wall and the run, now behind, ends in the yard: nothing is decided.
grep -v '"key": "a"' "$recordings/Map2-1.jsonl" >"$scratch/no-kunai-21.jsonl"
play 2-1 "$scratch/no-kunai-21.jsonl" "$scratch/no-kunai-21.out"
check "2-1 without a kunai: not cleared" hidden "$scratch/no-kunai-21.out" ClearWindow
check "2-1 without a kunai: still playing, nothing failed" hidden "$scratch/no-kunai-21.out" FailedWindow

# Without its kunai the first cliff of the climb in 2-2 stops the ninja.
grep -v '"key": "a"' "$recordings/Map2-2.jsonl" >"$scratch/no-kunai-22.jsonl"
play 2-2 "$scratch/no-kunai-22.jsonl" "$scratch/no-kunai-22.out"
check "2-2 without a kunai: not cleared" hidden "$scratch/no-kunai-22.out" ClearWindow
check "2-2 without a kunai: still playing, nothing failed" hidden "$scratch/no-kunai-22.out" FailedWindow

# Without its slides 2-2 ends on the flame that patrols at head height.
grep -v '"key": "s"' "$recordings/Map2-2.jsonl" >"$scratch/no-slide-22.jsonl"
play 2-2 "$scratch/no-slide-22.jsonl" "$scratch/no-slide-22.out"
check "2-2 without sliding: the high flame ends it" shown "$scratch/no-slide-22.out" FailedWindow
check "2-2 without sliding: not cleared" hidden "$scratch/no-slide-22.out" ClearWindow

# Without its slides 2-3 ends under its second blade (the first has a sliding zone under it).
grep -v '"key": "s"' "$recordings/Map2-3.jsonl" >"$scratch/no-slide-23.jsonl"
play 2-3 "$scratch/no-slide-23.jsonl" "$scratch/no-slide-23.out"
check "2-3 without sliding: a blade ends it" shown "$scratch/no-slide-23.out" FailedWindow
check "2-3 without sliding: not cleared" hidden "$scratch/no-slide-23.out" ClearWindow

# Without its kunai the jump at the first moving cliff of 2-3 ends on the spikes.
grep -v '"key": "a"' "$recordings/Map2-3.jsonl" >"$scratch/no-kunai-23.jsonl"
play 2-3 "$scratch/no-kunai-23.jsonl" "$scratch/no-kunai-23.out"
check "2-3 without a kunai: the spikes end it" shown "$scratch/no-kunai-23.out" FailedWindow
check "2-3 without a kunai: not cleared" hidden "$scratch/no-kunai-23.out" ClearWindow

# Start and only run right: the lamp darkens the view and the first plant of 2-4 ends the run.
play 2-4 "$scratch/blind.jsonl" "$scratch/blind-24.out"
check "2-4 run blindly: the plant ends it" shown "$scratch/blind-24.out" FailedWindow
check "2-4 run blindly: not cleared" hidden "$scratch/blind-24.out" ClearWindow

# Without its kunai the boss of 2-5 keeps its energy and its sword ends the run.
grep -v '"key": "a"' "$recordings/Map2-5.jsonl" >"$scratch/no-kunai-25.jsonl"
play 2-5 "$scratch/no-kunai-25.jsonl" "$scratch/no-kunai-25.out"
check "2-5 without a kunai: the boss's sword ends it" shown "$scratch/no-kunai-25.out" FailedWindow
check "2-5 without a kunai: not cleared" hidden "$scratch/no-kunai-25.out" ClearWindow

# Without its kunai the first bow of 2-6 stays and its arrows end the run in the first level.
grep -v '"key": "a"' "$recordings/Map2-6.jsonl" >"$scratch/no-kunai-26.jsonl"
play 2-6 "$scratch/no-kunai-26.jsonl" "$scratch/no-kunai-26.out"
check "2-6 without a kunai: an arrow ends it" shown "$scratch/no-kunai-26.out" FailedWindow
check "2-6 without a kunai: not cleared" hidden "$scratch/no-kunai-26.out" ClearWindow

# Without its slides 2-6 gets through the first three levels and ends under the last level's first blade.
grep -v '"key": "s"' "$recordings/Map2-6.jsonl" >"$scratch/no-slide-26.jsonl"
play 2-6 "$scratch/no-slide-26.jsonl" "$scratch/no-slide-26.out"
check "2-6 without sliding: a blade of the last level ends it" shown "$scratch/no-slide-26.out" FailedWindow
check "2-6 without sliding: not cleared" hidden "$scratch/no-slide-26.out" ClearWindow

[ "$failures" -eq 0 ]
