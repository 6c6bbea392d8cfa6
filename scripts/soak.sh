#!/usr/bin/env bash
# A soak: the bot plays world after world (each world a new start of the
# game over the same data folder, as a player comes back to it) in the
# AddressSanitizer + UndefinedBehaviorSanitizer build, with the process's
# resident memory sampled every second. It passes with no sanitizer report
# and flat memory: the median of the last third of each run's samples at
# most 15% or 32 MiB (whichever is more) above the median of its middle
# third.
#
#   scripts/soak.sh [--worlds N] [--until GOAL] [--keep DIR] [--dev]
#
# --worlds: how many worlds in turn (default 4); --until: each run's goal
# (default world-complete; minutes:M bounds a run by game time); --dev uses
# the dev build instead (faster, no sanitizers: memory only). Samples,
# logs and reports go to DIR (default build/<preset>/soak).
set -euo pipefail
cd "$(dirname "$0")/.."
worlds=4 until=world-complete preset=asan keep=""
while [[ $# -gt 0 ]]; do
    case "$1" in
        --worlds) worlds="$2"; shift 2 ;;
        --until) until="$2"; shift 2 ;;
        --keep) keep="$2"; shift 2 ;;
        --dev) preset=dev; shift ;;
        *) echo "soak.sh: unknown option $1 (--worlds N, --until GOAL, --keep DIR, --dev)" >&2; exit 2 ;;
    esac
done
source scripts/lib/game-build.sh
build_game "$preset" payload-siege savetool
work="${keep:-build/$preset/soak}"
rm -rf "$work"
mkdir -p "$work/sanitizer"
# Every report to its own file; leaks are reported at exit.
# A small quarantine: freed memory held back for use-after-free checks
# would otherwise pass for growth until the default 256 MiB fill up.
export ASAN_OPTIONS="log_path=$PWD/$work/sanitizer/asan:detect_leaks=1:abort_on_error=0:quarantine_size_mb=8"
export UBSAN_OPTIONS="log_path=$PWD/$work/sanitizer/ubsan:print_stacktrace=1"

status=0
for ((w = 1; w <= worlds; ++w)); do
    echo "Run $w: the bot plays --until $until..."
    start=$SECONDS
    "$game" --headless --autoplay --until "$until" --seed "$w" --data-dir "$work/data" \
        --report "$work/run-$w.json" >"$work/run-$w.log" 2>&1 &
    pid=$!
    : >"$work/memory-$w.tsv"
    while kill -0 "$pid" 2>/dev/null; do
        rss=$(awk '/^VmRSS:/ { print $2 }' "/proc/$pid/status" 2>/dev/null || true)
        [[ -n "$rss" ]] && printf '%s\t%s\n' "$((SECONDS - start))" "$rss" >>"$work/memory-$w.tsv"
        sleep 1
    done
    code=0
    wait "$pid" || code=$?
    python3 - "$work/run-$w.json" "$work/memory-$w.tsv" "$code" "$((SECONDS - start))" <<'PY' || status=1
import json, statistics, sys
report_path, memory_path, code, wall = sys.argv[1], sys.argv[2], int(sys.argv[3]), int(sys.argv[4])
ok = True
try:
    report = json.load(open(report_path))
    bot = report.get("autoplay") or {}
    totals = bot.get("totals", {})
    print(f"  exit {code}, goal reached: {bot.get('reached')}, world {report.get('scene', 0) - 2}, "
          f"zones won {totals.get('zonesWon')}, game {report.get('gameSeconds', 0):.0f} s in {wall} s")
    ok = code == 0
except (OSError, ValueError) as e:
    print(f"  exit {code}, no report ({e})")
    ok = False
kib = [int(line.split()[1]) for line in open(memory_path) if line.strip()]
if len(kib) >= 9:
    third = len(kib) // 3
    middle, last = statistics.median(kib[third:2 * third]), statistics.median(kib[2 * third:])
    growth = last - middle
    flat = growth <= max(0.15 * middle, 32 * 1024)
    print(f"  memory: peak {max(kib) / 1024:.0f} MiB, middle third {middle / 1024:.0f} MiB, last third {last / 1024:.0f} MiB: "
          + ("flat" if flat else "GROWING"))
    ok = ok and flat
else:
    print(f"  memory: {len(kib)} samples, too few to judge")
sys.exit(0 if ok else 1)
PY
done
reports=$(find "$work/sanitizer" -type f | wc -l)
if [[ $reports -ne 0 ]]; then
    echo "Sanitizer reports: $reports (in $work/sanitizer):"
    head -n 30 "$work"/sanitizer/* || true
    status=1
else
    echo "Sanitizer reports: 0"
fi
"$savetool" check "$work/data" || status=1
exit $status
