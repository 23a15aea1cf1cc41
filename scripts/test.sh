#!/usr/bin/env bash
# Checks the formatting, builds everything and runs every test: once in the release build, once
# under the address and undefined-behaviour sanitizers; then runs every fuzz target for a short
# smoke time.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
# Every C++ file is formatted as .clang-format says; a file that is not fails the run at once.
bash scripts/check-format.sh

jobs=$(nproc)
export NINJA_DATA_DIR="${NINJA_DATA_DIR:-$PWD/build/test-data}"
export SDL_VIDEODRIVER="${SDL_VIDEODRIVER:-offscreen}"
export SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"

# A throw-away PostgreSQL cluster on a free local port for the backend's storage tests
# (NINJA_TEST_POSTGRES points them at it), removed when the run ends. Without PostgreSQL
# those tests skip themselves, and this says so.
pg_dir=""
pg_as=()
stop_postgres() {
  if [ -n "$pg_dir" ]; then
    "${pg_as[@]}" "$pg_bin/pg_ctl" -D "$pg_dir/data" -m immediate stop >/dev/null 2>&1 || true
    rm -rf "$pg_dir"
  fi
}
start_postgres() {
  pg_bin=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1)
  if [ -z "$pg_bin" ] || [ ! -x "$pg_bin/initdb" ]; then
    echo "== PostgreSQL is not installed: the PostgreSQL half of the backend tests is skipped"
    return
  fi
  pg_dir=$(mktemp -d /tmp/ninja-test-pg.XXXXXX)
  if [ "$(id -u)" -eq 0 ]; then
    chown postgres "$pg_dir"
    pg_as=(runuser -u postgres --)
  fi
  if ! "${pg_as[@]}" "$pg_bin/initdb" -D "$pg_dir/data" -U ninja --auth=trust -E UTF8 >"$pg_dir/initdb.log" 2>&1; then
    echo "== PostgreSQL cluster could not be made (see $pg_dir/initdb.log): its tests are skipped"
    return
  fi
  for _ in 1 2 3 4 5; do
    port=$((20000 + RANDOM % 30000))
    if "${pg_as[@]}" "$pg_bin/pg_ctl" -D "$pg_dir/data" -l "$pg_dir/server.log" -w -t 30 \
        -o "-p $port -k $pg_dir -c listen_addresses=127.0.0.1 -c fsync=off -c max_connections=500" start >/dev/null; then
      "${pg_as[@]}" "$pg_bin/createdb" -h 127.0.0.1 -p "$port" -U ninja ninja_test
      export NINJA_TEST_POSTGRES="host=127.0.0.1 port=$port dbname=ninja_test user=ninja"
      echo "== PostgreSQL for the backend tests on 127.0.0.1:$port"
      return
    fi
  done
  echo "== PostgreSQL did not start (see $pg_dir/server.log): its tests are skipped"
}
trap stop_postgres EXIT
start_postgres

for preset in release asan; do
  echo "== $preset: configure and build"
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "$jobs"
  echo "== $preset: tests"
  ctest --preset "$preset" -j "$jobs"
done

# Every fuzz target for a short smoke run (scripts/fuzz.sh runs them for longer).
echo "== fuzz: smoke run of every target"
bash scripts/fuzz.sh 15
