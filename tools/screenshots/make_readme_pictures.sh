#!/usr/bin/env bash
# Makes the README's pictures of the shooter from headless runs: the home screen, play, the
# game over and the store, each from a save seeded for it, into docs/pictures/.
#
#   tools/screenshots/make_readme_pictures.sh [path/to/kestrel]
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
kestrel=${1:-$root/build/app/kestrel}
out=$root/docs/pictures
mkdir -p "$out"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
seed="python3 $root/tools/screenshots/seed_save.py"

# A game in progress, in the NIGHT skin, with coins for the store.
board=(COURSE=1 MONEY=740 MAXSCORE=5120 AD=0 BRICKCOUNT=26 SCORE=2340 DOWNVALUE=30.0
       0=2:8:32:4:16:2 1=4:64:8:2:128 2=16:2:512:4:8:32 3=8:32:4:1024:2 4=2:4:16
       UNLOCKSKIN=:1:2:4 USESKIN=NIGHT)

run() {  # run NAME SECONDS SCRIPT-LINES...
  local name=$1 seconds=$2
  shift 2
  printf '%s\n' "$@" > "$work/$name.txt"
  "$kestrel" --headless --seconds "$seconds" --seed 3 --script "$work/$name.txt" --data-dir "$work/$name" >/dev/null 2>&1
}

$seed "$work/home" "${board[@]}"
run home 3 "0.6 key return" "2.6 screenshot $out/home.png"

$seed "$work/play" "${board[@]}"
run play 4.5 "0.6 key return" "2.0 key return" "3.2 key d" "3.3 key space" "4.1 screenshot $out/play.png"

# The board overflows at once: the continue offer runs out, then the game over with its
# interstitial (the desktop network fills it in this seeded run), closed by Escape.
$seed "$work/over" "${board[@]}" DOWNVALUE=80.0
run over 15 "0.6 key return" "2.0 key return" "3.0 key space" "13.4 key escape" "14.6 screenshot $out/game_over.png"

# The store from the home screen (its Skins button).
$seed "$work/store" "${board[@]}"
run store 4.5 "0.6 key return" "2.2 down 0.5 0.294" "2.3 up 0.5 0.294" "4.0 screenshot $out/store.png"

ls -1 "$out"
