#!/bin/bash
# The bot plays a whole world headless from a fresh data folder and prints
# its figures (per zone: game time, deaths, losses, coins, tokens,
# fragments, kills, shots; the totals; wall time and game time / wall time).
#
#   scripts/autoplay-world.sh [BINARY] [extra options, e.g. --seed 7]
#
# BINARY defaults to build/dev/app/payload-siege. The data folder and the
# report are kept in a temporary folder whose name is printed at the end;
# the exit code is 0 when the world was finished.
set -euo pipefail
cd "$(dirname "$0")/.."
bin="build/dev/app/payload-siege"
if [[ $# -gt 0 && "$1" != --* ]]; then
    bin="$1"
    shift
fi
[[ -x "$bin" ]] || { echo "no game binary at $bin (build first: cmake --build --preset dev)" >&2; exit 1; }
work="$(mktemp -d /tmp/ps-autoplay-world.XXXXXX)"
mkdir -p "$work/data"
status=0
"$bin" --headless --autoplay --until world-complete --data-dir "$work/data" --report "$work/report.json" "$@" || status=$?
if [[ $status -ne 0 ]]; then
    echo "the run failed (exit code $status); data folder: $work" >&2
    exit $status
fi
if command -v python3 >/dev/null; then
    set +e
    python3 - "$work/report.json" <<'PY'
import json, sys
r = json.load(open(sys.argv[1]))
a = r["autoplay"]
print("zone  won   game s  deaths losses  coins +/-    tokens +/-   fragments  kills  shots")
for z in a["zones"]:
    print(f'{z["world"]}-{z["zone"]}   {"yes" if z["won"] else "no ":3} {z["gameSeconds"]:8.0f}  {z["heroDeaths"]:6} {z["losses"]:6}'
          f'  {z["coins"]["earned"]:5}/{z["coins"]["spent"]:<5} {z["tokens"]["earned"]:5}/{z["tokens"]["spent"]:<5}'
          f' {z["fragments"]["earned"]:4}/{z["fragments"]["spent"]:<4} {z["kills"]:6} {z["shots"]:6}')
t = a["totals"]
print(f'totals: {t["zonesWon"]} zones won, {a["gameSeconds"]:.0f} s of game time in {a["wallSeconds"]:.1f} s wall '
      f'({a["gameToWallRatio"]:.0f}x), {t["heroDeaths"]} deaths, {t["losses"]} losses; goal reached: {a["reached"]}')
sys.exit(0 if a["reached"] else 3)
PY
    status=$?
else
    cat "$work/report.json"
    grep -q '"reached": true' "$work/report.json" || status=3
fi
echo "data folder and report: $work"
exit $status
