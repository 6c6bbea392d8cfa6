#!/usr/bin/env bash
# Builds the game (optimised) and starts it. Extra arguments go to the game,
# for example: scripts/play.sh --headless --frames 600
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release --target payload-siege -j"$(nproc)"
exec build/release/app/payload-siege "$@"
