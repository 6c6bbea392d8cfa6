#!/usr/bin/env bash
# The whole-run figures of the README's performance section: the bot plays
# world 1 headless from a fresh data folder (game time, game time to wall
# time, the busiest second, allocations, peak memory), then a rendered run
# offscreen for its peak memory. Uses the release build.
#   scripts/autoplay-figures.sh [BUILD_DIR] [RENDERED_MINUTES]
set -euo pipefail
build=${1:-build/release}
minutes=${2:-2}
game="$build/app/payload-siege"
[ -x "$game" ] || { echo "no $game: cmake --preset release && cmake --build --preset release" >&2; exit 2; }
out=$(mktemp -d /tmp/autoplay-figures.XXXXXX)

echo "== headless, world 1 to its end (one core) =="
taskset -c "${PS_FIGURES_CORE:-2}" "$game" --autoplay --headless --scene 3 --until world-complete --seed 1 \
    --data-dir "$out/headless" --report "$out/headless-report.json" --stats "$out/headless-stats.json"
echo "== rendered, offscreen, $minutes minutes of game time =="
SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy LP_NUM_THREADS=2 "$game" --autoplay --scene 3 --until "minutes:$minutes" \
    --seed 1 --data-dir "$out/rendered" --report "$out/rendered-report.json" --stats "$out/rendered-stats.json"

python3 - "$out" <<'PY'
import json, sys
d = sys.argv[1]
r = json.load(open(f"{d}/headless-report.json"))["autoplay"]
s = json.load(open(f"{d}/headless-stats.json"))
w = json.load(open(f"{d}/rendered-stats.json"))
print("world 1 reached:", r["reached"], " game seconds:", round(r["gameSeconds"]))
for z in r["zones"]:
    print(f"  world {z['world']} zone {z['zone']}: won {z['won']}, {z['gameSeconds']:.0f} s, "
          f"hero deaths {z['heroDeaths']}, losses {z['losses']}, kills {z['kills']}")
print("game time / wall time (whole run):", round(s["gameTimePerWallTime"]), "x")
print("game step, mean ms:", round(s["simulationMs"]["mean"], 4))
b = s["busiestSecond"]
print("busiest second: frame", b["firstFrame"], "ms/step", round(b["simulationMsPerFrame"], 3),
      "longest", round(b["simulationMsLongestFrame"], 2), "allocations/frame", b["allocationsPerFrame"])
print("allocations per warm frame (game step):", round(s["allocationsPerWarmFrame"], 2))
print("peak resident MB: headless", s["memoryMB"]["residentPeak"], " rendered", w["memoryMB"]["residentPeak"])
PY
echo "(files in $out)"
