#!/usr/bin/env bash
# expect_refusal.sh CHECKER ASSETS EXTRA MAP MESSAGE
# Runs the map checker on one map and passes when it exits with 1 and one of the map's lines
# carries MESSAGE.
set -u
checker=$1 assets=$2 extra=$3 map=$4 message=$5
output=$("$checker" --assets "$assets" --extra "$extra" "$map")
code=$?
echo "$output"
if [ "$code" -ne 1 ]; then
  echo "FAIL: exit code $code, expected 1" >&2
  exit 1
fi
if ! grep -F -- "$map: " <<<"$output" | grep -qF -- "$message"; then
  echo "FAIL: no line of $map says \"$message\"" >&2
  exit 1
fi
