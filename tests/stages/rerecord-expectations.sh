#!/usr/bin/env bash
# Rewrites the expected values of the replays from a build: each story recording's clear frame,
# clear time and final state hash (tests/stages/Map<S>-<N>.expected) and the physics determinism
# hashes (tests/engine/physics/*.expected). It prints each value that moved; the commit that
# carries the new values says why they moved.
# usage: tests/stages/rerecord-expectations.sh BUILD_FOLDER   (e.g. build/release)
set -u
build=${1:?usage: rerecord-expectations.sh BUILD_FOLDER}
here=$(cd "$(dirname "$0")" && pwd)
for program in "$build/apps/ninja/ninja" "$build/tests/engine/physics/engine_physics_tests"; do
  [ -x "$program" ] || { echo "rerecord-expectations: $program is not built" >&2; exit 2; }
done
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
export NINJA_DATA_DIR=${NINJA_DATA_DIR:-$scratch} SDL_VIDEODRIVER=${SDL_VIDEODRIVER:-offscreen} \
  SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}

status=0
bash "$here/stage_clear_test.sh" --rerecord "$build/apps/ninja/ninja" "$here" >"$scratch/stages.log" || status=1
grep -v '^ok: ' "$scratch/stages.log"
NINJA_RERECORD=1 "$build/tests/engine/physics/engine_physics_tests" \
  --gtest_filter='DeterminismTest.*:ScriptedReplayTest.*' --gtest_brief=1 || status=1
exit "$status"
