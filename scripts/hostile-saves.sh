#!/usr/bin/env bash
# The bot started on damaged and hostile save folders. A sound folder is made
# by the game's own writer (the bot wins the first zones of world 1 on a
# fresh install), then each of its files is damaged in chosen places (cut
# short at several lengths, emptied, its header, middle or end overwritten,
# replaced by another record's file, by noise, by a folder) and the
# preference and notification files made hostile; on every such folder the
# bot must play on (exit code 0, its goal reached) and afterwards every save
# file must be sound (savetool check).
#
#   scripts/hostile-saves.sh [--until GOAL] [--keep DIR] [--asan]
#
# GOAL is what the bot must reach on each folder (default zone:1); --keep
# leaves the folders, logs and reports in DIR (default: a temporary folder,
# removed when everything passed).
set -euo pipefail
cd "$(dirname "$0")/.."
until=zone:1 preset=dev keep=""
while [[ $# -gt 0 ]]; do
    case "$1" in
        --until) until="$2"; shift 2 ;;
        --keep) keep="$2"; shift 2 ;;
        --asan) preset=asan; shift ;;
        *) echo "hostile-saves.sh: unknown option $1 (--until GOAL, --keep DIR, --asan)" >&2; exit 2 ;;
    esac
done
source scripts/lib/game-build.sh
build_game "$preset" payload-siege savetool
work="${keep:-$(mktemp -d)}"
mkdir -p "$work"

echo "Writing a sound folder: the bot wins two zones on a fresh install..."
"$game" --headless --autoplay --until zone:2 --seed 1 --data-dir "$work/sound" --report "$work/sound.json" >"$work/sound.log" 2>&1
"$savetool" check "$work/sound" >/dev/null

cases=()
# make NAME COMMAND...: a copy of the sound folder, damaged by COMMAND (run in it).
make() {
    local name="$1"; shift
    rm -rf "${work:?}/$name"
    cp -r "$work/sound" "$work/$name"
    (cd "$work/$name" && "$@")
    cases+=("$name")
}
cut_to() { truncate -s "$2" "$1"; }                       # FILE BYTES
cut_share() { truncate -s $(( $(stat -c %s "$1") * $2 / 100 )) "$1"; }  # FILE PERCENT
overwrite() {                                              # FILE OFFSET BYTES...
    local file="$1" offset="$2"; shift 2
    printf "$@" | dd of="$file" bs=1 seek="$offset" conv=notrunc status=none
}
noise() { head -c "$2" /dev/urandom >"$1"; }               # FILE BYTES

for file in preference.dat economy.dat playerdata.dat skillTree.dat chestData.dat gameMetaData.dat buildingData.dat; do
    base="${file%.dat}"
    size=$(stat -c %s "$work/sound/$file")
    make "$base-empty" cut_to "$file" 0
    make "$base-one-byte" cut_to "$file" 1
    make "$base-cut-quarter" cut_share "$file" 25
    make "$base-cut-half" cut_share "$file" 50
    make "$base-cut-last-byte" cut_to "$file" $((size - 1))
    make "$base-header" overwrite "$file" 0 '\xff\xff\xff\xff\xff\xff\xff\xff'
    make "$base-middle" overwrite "$file" $((size / 2)) '\xff\xff\xff\x7f'
    make "$base-end" overwrite "$file" $((size - 2)) '\x00\x00'
    make "$base-noise" noise "$file" 4096
    make "$base-with-backup-too" sh -c "truncate -s 10 $file; if [ -e $file.bak ]; then truncate -s 20 $file.bak; fi"
    make "$base-is-a-folder" sh -c "rm -f $file && mkdir -p $file/inside"
done
make economy-holds-player-record cp playerdata.dat economy.dat
make building-holds-chests cp chestData.dat buildingData.dat
make prefs-garbage sh -c 'printf "payload-siege preferences 1\ni\tLastUnlockedAreaID\tlots\n\377\376" > player-prefs.txt'
make prefs-area-999 sh -c 'printf "payload-siege preferences 1\ni\tLastUnlockedAreaID\t999\n" > player-prefs.txt'
make prefs-area-negative sh -c 'printf "payload-siege preferences 1\ni\tLastUnlockedAreaID\t-3\n" > player-prefs.txt'
make prefs-huge sh -c 'head -c 3000000 /dev/zero > player-prefs.txt'
make notifications-garbage sh -c 'printf "{\"due\": [1, 2, {\"x\": " > notifications.json'
make notifications-huge sh -c 'head -c 5000000 /dev/urandom > notifications.json'

failed=0
for name in "${cases[@]}"; do
    dir="$work/$name"
    code=0
    "$game" --headless --autoplay --until "$until" --seed 2 --data-dir "$dir" --report "$dir.json" >"$dir.log" 2>&1 || code=$?
    reached=$(python3 -c 'import json,sys; print(json.load(open(sys.argv[1]))["autoplay"]["reached"])' "$dir.json" 2>/dev/null || echo "no report")
    check=0
    "$savetool" check "$dir" >"$dir.check" 2>&1 || check=$?
    if [[ $code -ne 0 || "$reached" != "True" ]]; then
        echo "FAIL $name: exit code $code, goal reached: $reached (log: $dir.log)"
        failed=$((failed + 1))
    elif [[ $check -ne 0 && "$name" != *-is-a-folder ]]; then
        echo "FAIL $name: files not sound afterwards: $(tr '\n' ' ' <"$dir.check")"
        failed=$((failed + 1))
    else
        echo "ok   $name"
    fi
done
echo "${#cases[@]} folders, $failed failed (in $work)"
if [[ $failed -eq 0 && -z "$keep" ]]; then rm -rf "$work"; fi
[[ $failed -eq 0 ]]
