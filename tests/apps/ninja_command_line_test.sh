#!/usr/bin/env bash
# Runs the game binary headless and checks what it prints and how it exits.
set -u
ninja=$1
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
failures=0

check() {  # check <description> <command...>
  local what=$1; shift
  if "$@"; then echo "ok: $what"; else echo "FAILED: $what"; failures=$((failures + 1)); fi
}

# A headless run of the first scene starts the services and reports it.
"$ninja" --headless --frames 3 >"$scratch/out" 2>"$scratch/err"; rc=$?
check "headless run exits 0" test "$rc" -eq 0
check "bootstrap reports its progress" grep -q '"text":"Progress: 1/1"' "$scratch/out"
check "bootstrap reports the end of start-up" grep -q '"text":"All managers started up"' "$scratch/out"
check "every line is a JSON object with frame and type" \
  bash -c "grep -v '^{\"frame\":[0-9]*,\"type\":\"' '$scratch/out' | wc -l | grep -qx 0"
check "the last line is the summary" bash -c "tail -n 1 '$scratch/out' | grep -q '\"type\":\"summary\"'"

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

[ "$failures" -eq 0 ]
