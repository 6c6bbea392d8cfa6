#!/usr/bin/env bash
# The bot's run killed (SIGKILL) at random moments and started again, a
# hundred times over the same data folder: after each kill every save file
# must be sound (savetool check), the restarted game must show exactly what
# was saved (coins, tokens, the last won zone, building levels; nothing
# older), progress must never go back, and at the end the bot must still
# reach its goal. It runs the KillRestartTest of test_app with more rounds.
#
#   scripts/kill-runs.sh [--rounds N] [--until GOAL] [--max-ms MS] [--seed N] [--asan]
#
# GOAL is the bot's --until (default world-complete); MS the latest kill
# after the game started (default 120000); --seed
# repeats the kill times of an earlier run (each run prints its seed).
set -euo pipefail
cd "$(dirname "$0")/.."
rounds=100 until=world-complete maxMs=120000 seed="" preset=dev
while [[ $# -gt 0 ]]; do
    case "$1" in
        --rounds) rounds="$2"; shift 2 ;;
        --until) until="$2"; shift 2 ;;
        --max-ms) maxMs="$2"; shift 2 ;;
        --seed) seed="$2"; shift 2 ;;
        --asan) preset=asan; shift ;;
        *) echo "kill-runs.sh: unknown option $1 (--rounds N, --until GOAL, --max-ms MS, --seed N, --asan)" >&2; exit 2 ;;
    esac
done
source scripts/lib/game-build.sh
build_game "$preset" test_app payload-siege savetool
export PS_KILL_ROUNDS="$rounds" PS_KILL_UNTIL="$until" PS_KILL_MAX_MS="$maxMs"
if [[ -n "$seed" ]]; then export PS_KILL_SEED="$seed"; fi
"build/$preset/tests/test_app" --gtest_filter='KillRestartTest.*'
