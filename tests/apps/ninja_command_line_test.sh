#!/usr/bin/env bash
# Runs the game binary headless and checks what it prints and how it exits.
# usage: ninja_command_line_test.sh NINJA_BINARY TEST_MAPS_FOLDER
set -u
ninja=$1
maps=$2
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
failures=0

check() {  # check <description> <command...>
  local what=$1; shift
  if "$@"; then echo "ok: $what"; else echo "FAILED: $what"; failures=$((failures + 1)); fi
}

# A headless run of the first scene starts the services (settings, backend and advertising)
# and reports it, without a backend server to reach.
"$ninja" --headless --frames 3 >"$scratch/out" 2>"$scratch/err"; rc=$?
check "headless run exits 0" test "$rc" -eq 0
check "bootstrap reports its progress" grep -q '"text":"Progress: 3/3"' "$scratch/out"
check "bootstrap reports the end of start-up" grep -q '"text":"All managers started up"' "$scratch/out"
check "every line is a JSON object with frame and type" \
  bash -c "grep -v '^{\"frame\":[0-9]*,\"type\":\"' '$scratch/out' | wc -l | grep -qx 0"
check "the last line is the summary" bash -c "tail -n 1 '$scratch/out' | grep -q '\"type\":\"summary\"'"

# Without a start of its own the game opens as a player sees it: the boot scene, then the main
# screen. A script's broadcast line sends a game event: OLD_VERSION puts the update notice there.
printf '%s\n' '{"frame": 5, "broadcast": "OLD_VERSION"}' '{"frame": 6, "query": "MainCanvas/UpdateWindow"}' \
  >"$scratch/old.jsonl"
"$ninja" --headless --frames 6 --input "$scratch/old.jsonl" >"$scratch/out" 2>&1; rc=$?
check "the first scene is the boot scene" bash -c "test $rc -eq 0 && grep -q '\"type\":\"scene\",\"name\":\"BootScene\"' '$scratch/out'"
check "the boot scene goes on to the main screen" grep -q '"type":"scene","name":"MainScene"' "$scratch/out"
check "the broadcast line's event reaches the main screen" \
  bash -c "grep '\"type\":\"object\"' '$scratch/out' | grep -q '\"name\":\"UpdateWindow\"'"
echo '{"frame": 2, "broadcast": 7}' >"$scratch/badbroadcast.jsonl"
"$ninja" --headless --input "$scratch/badbroadcast.jsonl" >"$scratch/out" 2>&1; rc=$?
check "a broadcast that is no event name is refused" \
  bash -c "test $rc -eq 2 && grep -q 'input line 1: \"broadcast\" must be an event name' '$scratch/out'"

# A wait line holds the script until its object is active (showing a text), its event was
# broadcast or its scene is loaded; one that holds past its "within" stops the script and
# fails the run, naming the line.
printf '%s\n' '{"frame": 3, "broadcast": "PC_LOGIN"}' '{"frame": 3, "wait": "MainCanvas/LoginWindow", "within": 5}' \
  '{"frame": 3, "wait": "event:PC_LOGIN", "within": 5}' '{"frame": 3, "wait": "scene:MainScene", "within": 5}' \
  '{"frame": 3, "wait": "MainCanvas/SeasonText", "showing": "시즌 1", "within": 5}' \
  '{"frame": 4, "query": "MainCanvas/LoginWindow/Background"}' >"$scratch/wait.jsonl"
"$ninja" --headless --frames 6 --input "$scratch/wait.jsonl" >"$scratch/out" 2>&1; rc=$?
check "waits for an active object, its text, a broadcast event and a scene pass" \
  bash -c "test $rc -eq 0 && grep '\"type\":\"object\"' '$scratch/out' | grep -q '\"name\":\"Background\"'"
# Neither an inactive object nor an active one showing another text lets the script on.
for wait in '"wait": "MainCanvas/LoginWindow"' '"wait": "MainCanvas/SeasonText", "showing": "시즌 9"'; do
  printf '%s\n' "{\"frame\": 2, $wait, \"within\": 4}" '{"frame": 3, "query": "Managers"}' >"$scratch/waitlong.jsonl"
  "$ninja" --headless --frames 12 --input "$scratch/waitlong.jsonl" >"$scratch/out" 2>&1; rc=$?
  target=$(echo "$wait" | cut -d'"' -f4)
  check "a wait past its limit fails the run ($wait)" test "$rc" -eq 1
  check "the failed wait is named with its line ($wait)" \
    grep -qF "input line 1: \\\"$target\\\" did not come within 4 frames" "$scratch/out"
  check "the lines after a failed wait do not run ($wait)" bash -c "! grep -q '\"type\":\"object\"' '$scratch/out'"
done

# A scripted query reports the bootstrap object.
printf '%s\n' '{"frame": 2, "query": "Managers/MusicSource"}' >"$scratch/input.jsonl"
"$ninja" --headless --frames 2 --input "$scratch/input.jsonl" >"$scratch/out" 2>&1; rc=$?
check "scripted run exits 0" test "$rc" -eq 0
check "query answered" bash -c "grep '\"type\":\"object\"' '$scratch/out' | grep -q '\"name\":\"MusicSource\"'"

# Bad flags and files give a message and a non-zero exit.
"$ninja" --frames >"$scratch/out" 2>&1; rc=$?
check "missing value is refused" test "$rc" -eq 2
check "missing value is explained" grep -q -- '--frames needs a value' "$scratch/out"
"$ninja" --frames -4 >"$scratch/out" 2>&1; rc=$?
check "negative frames are refused" test "$rc" -eq 2
"$ninja" --fly >"$scratch/out" 2>&1; rc=$?
check "unknown flag is refused" bash -c "test $rc -eq 2 && grep -q 'unknown option \"--fly\"' '$scratch/out'"
"$ninja" --headless --input "$scratch/missing.jsonl" >"$scratch/out" 2>&1; rc=$?
check "missing input file is refused" bash -c "test $rc -eq 2 && grep -q 'cannot read input file' '$scratch/out'"
echo '{"frame": "soon"}' >"$scratch/bad.jsonl"
"$ninja" --headless --input "$scratch/bad.jsonl" >"$scratch/out" 2>&1; rc=$?
check "bad input line is refused with its line number" bash -c "test $rc -eq 2 && grep -q 'bad.jsonl:1:' '$scratch/out'"
"$ninja" --headless --scene Nowhere --frames 1 >"$scratch/out" 2>&1; rc=$?
check "unknown scene is refused" bash -c "test $rc -eq 2 && grep -q 'unknown scene' '$scratch/out'"

# Playing a map: refused starts, each with its message and exit code 2.
refused() {  # refused <description> <expected message> <arguments...>
  local what=$1 message=$2; shift 2
  "$ninja" "$@" >"$scratch/out" 2>&1; local code=$?
  check "$what" bash -c "test $code -eq 2 && grep -qF -- '$message' '$scratch/out'"
}
refused "unknown map" 'ninja: unknown map "Nowhere": no Nowhere.tmj or Nowhere.json in the asset folders' \
  --headless --map Nowhere --assets-extra "$maps"
refused "map outside the asset folders" 'unknown map "../maps/Flat"' --headless --map ../maps/Flat --assets-extra "$maps"
refused "malformed map" 'map "Malformed/Truncated" is refused: ' --headless --map Malformed/Truncated --assets-extra "$maps"
refused "missing asset folder" '--assets-extra: no folder "'"$scratch"'/none"' \
  --headless --map Flat --assets-extra "$scratch/none"
refused "bad spawn" '--spawn needs two numbers as X,Y' --headless --map Flat --spawn 1
refused "a stage outside the seasons" '--stage needs a story stage as SEASON-STAGE, 1-1 to 2-8, not "3-1"' \
  --headless --stage 3-1

# A story stage: the stage scene with the selected stage's start window (the game stays frozen
# behind it, so the timer reads 0.00).
"$ninja" --headless --stage 1-1 --assets-extra "$maps" --frames 30 --input /dev/stdin >"$scratch/out" 2>&1 \
  <<<'{"frame": 29, "query": "StoryCanvas/Timer"}'; rc=$?
check "a story stage starts in the story scene" bash -c "test $rc -eq 0 && grep -q '\"type\":\"scene\",\"name\":\"StoryGameScene\"' '$scratch/out'"
check "its start window holds the game" bash -c "grep '\"type\":\"object\"' '$scratch/out' | grep -q '\"text\":\"0.00\"'"
"$ninja" --headless --stage 1-1 --training --assets-extra "$maps" --frames 30 >"$scratch/out" 2>&1; rc=$?
check "--training opens the stage in the training scene" \
  bash -c "test $rc -eq 0 && grep -q '\"type\":\"scene\",\"name\":\"TrainingScene\"' '$scratch/out'"
echo '{"frame": 2, "mark": 7}' >"$scratch/badmark.jsonl"
refused "mark that is no name" 'input line 1: "mark" must be a string' \
  --headless --map Flat --assets-extra "$maps" --input "$scratch/badmark.jsonl"
echo '{"frame": 2, "mark": "here"}' >"$scratch/mark.jsonl"
refused "mark outside a map" 'input line 1: unknown command \"mark\"' --headless --input "$scratch/mark.jsonl"

# The ninja's state: once at the end, at the script's marks, at every physics step with --trace.
printf '%s\n' '{"frame": 1, "key": "right", "down": true}' '{"frame": 20, "mark": "running"}' \
  '{"frame": 30, "key": "space", "down": true}' '{"frame": 40, "mark": "jumped"}' >"$scratch/run.jsonl"
"$ninja" --headless --map Flat --assets-extra "$maps" --frames 60 --input "$scratch/run.jsonl" >"$scratch/out" 2>&1; rc=$?
check "map run exits 0" test "$rc" -eq 0
check "map run starts its scene" grep -q '"type":"scene","name":"MapScene"' "$scratch/out"
check "ninja lines at the two marks and the end" \
  bash -c "test \"\$(grep -o '\"type\":\"ninja\",\"at\":\"[a-z]*\"' '$scratch/out' | tr '\n' ' ')\" = \
'\"type\":\"ninja\",\"at\":\"mark\" \"type\":\"ninja\",\"at\":\"mark\" \"type\":\"ninja\",\"at\":\"end\" '"
check "the mark line is stamped with its frame and names the mark" \
  bash -c "grep '^{\"frame\":20,\"type\":\"ninja\",\"at\":\"mark\"' '$scratch/out' | grep -q '\"mark\":\"running\"'"
check "the ninja is in the air after the jump" bash -c "grep '\"mark\":\"jumped\"' '$scratch/out' | grep -q '\"jumping\":true'"
check "the end line comes in the last frame, before the summary" \
  bash -c "tail -n 2 '$scratch/out' | head -n 1 | grep -q '^{\"frame\":60,\"type\":\"ninja\",\"at\":\"end\"'"
check "the ninja ran right from its spawn point P1 (3, 2)" \
  bash -c "grep '\"at\":\"end\"' '$scratch/out' | grep -Eq '\"position\":\[([4-9]|1[0-9])\.'"
check "the state has every field" bash -c "grep '\"at\":\"end\"' '$scratch/out' | grep -q \
'\"facing\":1,\"invincible\":false,\"jumping\":[a-z]*,\"position\":\[.*\],\"rope\":false,\"sliding\":false,\"stun\":0.0,\"stunned\":false,\"velocity\":\[.*\],\"weapons\":3}'"

"$ninja" --headless --map Flat --assets-extra "$maps" --frames 30 --trace --spawn 12,4 >"$scratch/out" 2>&1; rc=$?
check "traced run exits 0" test "$rc" -eq 0
# 30 frames of 1/60 s are 0.5 s: 25 physics steps of 0.02 s.
check "a trace line for every physics step" bash -c "test \$(grep -c '\"at\":\"step\"' '$scratch/out') -eq 25"
check "--spawn places the ninja" bash -c "grep '\"at\":\"step\"' '$scratch/out' | head -n 1 | grep -q '\"position\":\[12.0,3.9'"

# The showcase run: through the sliding zone, a kunai thrown into the wall, a jump, and the
# ninja ends standing on the kunai (its foothold 1.2 above the floor), drawn into a screenshot.
"$ninja" --headless --map Showcase --assets-extra "$maps" --input "$maps/ShowcaseRun.jsonl" \
  --frames 370 --screenshot "$scratch/showcase.png" --width 540 --height 1110 >"$scratch/out" 2>&1; rc=$?
check "showcase run exits 0 and draws its last frame" bash -c "test $rc -eq 0 && test -s '$scratch/showcase.png'"
check "the ninja stands on the stuck kunai" bash -c "grep '\"at\":\"end\"' '$scratch/out' | \
grep -q '\"jumping\":false,\"position\":\[18\.[0-9]*,2\.2[0-9]*\],\"rope\":false,\"sliding\":false'"

# The showcase stage holds every trap, enemy and hazard kind: it loads without an error line and
# its walk reaches the clear window.
"$ninja" --headless --stage 2-7 --assets-extra "$maps" --input <(cat "$maps/Story/ShowcaseWalk.jsonl"; \
  echo '{"frame": 2600, "query": "StoryCanvas/ClearWindow"}') >"$scratch/out" 2>&1; rc=$?
check "the showcase stage runs to its end" test "$rc" -eq 0
check "the showcase stage logs no error" bash -c "! grep -q '\"level\":\"error\"' '$scratch/out'"
check "the showcase walk reaches the clear window" \
  bash -c "grep '\"type\":\"object\"' '$scratch/out' | grep -q '\"activeSelf\":true'"

# A recording's end line sets the run's length when --frames is not given.
printf '%s\n' '{"frame": 2, "key": "left", "down": true}' '{"frame": 45, "end": true}' >"$scratch/recorded.jsonl"
"$ninja" --headless --map Flat --assets-extra "$maps" --input "$scratch/recorded.jsonl" >"$scratch/out" 2>&1; rc=$?
check "recorded run replays its 45 frames" \
  bash -c "test $rc -eq 0 && tail -n 1 '$scratch/out' | grep -q '^{\"frame\":45,\"type\":\"summary\",\"frames\":45'"
"$ninja" --headless --map Flat --assets-extra "$maps" --input "$scratch/recorded.jsonl" --frames 10 >"$scratch/out" 2>&1
check "--frames wins over the end line" bash -c "tail -n 1 '$scratch/out' | grep -q '\"frames\":10'"
"$ninja" --headless --input "$scratch/recorded.jsonl" >"$scratch/out" 2>&1; rc=$?
check "a recording of another scene replays too" bash -c "test $rc -eq 0 && tail -n 1 '$scratch/out' | grep -q '\"frames\":45'"
echo '{"frame": 3, "end": false}' >"$scratch/badend.jsonl"
refused "end line that is not true" 'input line 1: "end" must be true' --headless --input "$scratch/badend.jsonl"

# --record belongs to play in a window. A windowed run of 30 frames (on SDL's dummy drivers:
# no display needed, and none of the window system's libraries, whose own allocations the
# leak checker would report) records them, and the file replays them.
refused "--record headless" '--record records play in a window' --headless --map Flat --record "$scratch/r.jsonl"
windowed() { SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy "$ninja" "$@"; }
windowed --map Flat --assets-extra "$maps" --frames 30 --record "$scratch/window.jsonl" >"$scratch/window.out" 2>&1; rc=$?
check "windowed recording exits 0" test "$rc" -eq 0
check "the recording ends with its frame count" bash -c "tail -n 1 '$scratch/window.jsonl' | grep -qx '{\"frame\":30,\"end\":true}'"
"$ninja" --headless --map Flat --assets-extra "$maps" --input "$scratch/window.jsonl" >"$scratch/out" 2>&1; rc=$?
check "the recording replays" bash -c "test $rc -eq 0 && tail -n 1 '$scratch/out' | grep -q '\"frames\":30'"
windowed --map Flat --assets-extra "$maps" --frames 1 --record "$scratch/none/r.jsonl" >"$scratch/out" 2>&1; rc=$?
check "an unwritable recording is refused" \
  bash -c "test $rc -eq 2 && grep -qF 'cannot write the recording to $scratch/none/r.jsonl' '$scratch/out'"
windowed --map Nowhere --assets-extra "$maps" --frames 1 >"$scratch/out" 2>&1; rc=$?
check "an unknown map is refused in a window too" bash -c "test $rc -eq 2 && grep -qF 'unknown map \"Nowhere\"' '$scratch/out'"

[ "$failures" -eq 0 ]
