#!/usr/bin/env bash
# Builds the game (release) and starts it. Extra arguments go to the game, for example
# --headless --frames 600.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)" --target ninja
exec build/release/apps/ninja/ninja "$@"
