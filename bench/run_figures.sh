#!/usr/bin/env bash
# Measures the performance figures of the README's "Performance" section on this machine:
# whole runs of the game (hyperfine, GNU time, an Xvfb display, the devserver) and the Google
# Benchmark programs of bench/. Medians of repeated runs; the machine's load is printed first,
# as the figures move with it.
#
#   bench/run_figures.sh [BUILD_DIR]      default build/ (scripts/build builds it)
#   FIGURES_RUNS=10 bench/run_figures.sh   fewer repetitions of the whole runs (default 20)
#
# Needs hyperfine, Xvfb and GNU time: scripts/bootstrap perf installs them.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
kestrel=$build/app/kestrel
devserver=$build/tools/devserver/kestrel-devserver
[ -x "$devserver" ] || devserver=$root/build/tools/devserver/kestrel-devserver  # a build of the game alone
play=$root/bench/scripts/shooter_play.txt
runs=${FIGURES_RUNS:-20}
play_seconds=120   # game time of the playing script's run, run as frames: an interstitial on the
                   # way holds the game's time scale at 0, and the run still ends
fps=30             # the shooter's frame rate
window_seconds=10  # the windowed CPU run

for tool in hyperfine Xvfb /usr/bin/time; do
  command -v "$tool" >/dev/null || { echo "run_figures: $tool is missing (scripts/bootstrap perf)" >&2; exit 1; }
done
[ -x "$kestrel" ] || { echo "run_figures: no $kestrel (scripts/build first)" >&2; exit 1; }

tmp=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  rm -rf "$tmp"
}
trap cleanup EXIT

# hyperfine CSV columns: command,mean,stddev,median,user,system,min,max (seconds).
csv_field() { awk -F, -v col="$2" 'NR == 2 { print $col }' "$1"; }
ms() { awk -v s="$1" 'BEGIN { printf "%.1f", s * 1000 }'; }

# Times a command line with hyperfine on a fresh data folder for every run: time_runs NAME RUNS CMD...
time_runs() {
  local name=$1 count=$2
  shift 2
  hyperfine -N --style none --warmup 2 --runs "$count" --prepare "rm -rf $tmp/data" \
    --export-csv "$tmp/$name.csv" "$* --data-dir $tmp/data" >/dev/null 2>&1
}
# The same on a data folder kept between runs (made by one run first): a later launch.
time_kept() {
  local name=$1 count=$2
  shift 2
  rm -rf "$tmp/kept-$name"
  "$@" --data-dir "$tmp/kept-$name" >/dev/null 2>&1 || true
  hyperfine -N --style none --warmup 2 --runs "$count" --export-csv "$tmp/$name.csv" \
    "$* --data-dir $tmp/kept-$name" >/dev/null 2>&1
}
# CPU microseconds per frame of a long run beyond the one-frame run: per_frame LONG.csv FRAMES
per_frame() {
  awk -v a="$(csv_field "$1" 5)" -v b="$(csv_field "$1" 6)" -v c="$(csv_field "$tmp/one.csv" 5)" \
      -v d="$(csv_field "$tmp/one.csv" 6)" -v n="$2" 'BEGIN { printf "%.1f", ((a + b) - (c + d)) / (n - 1) * 1e6 }'
}
# Game seconds per real second beyond start and exit: speed LONG.csv ONE.csv
speed() {
  awk -v s="$play_seconds" -v a="$(csv_field "$1" 4)" -v b="$(csv_field "$2" 4)" \
      'BEGIN { printf "%.0fx (whole run %.0fx)", s / (a - b), s / a }'
}

# The game talks to the servers named in its assets: the configuration server over HTTP and
# the reward server over HTTPS on the next port. Runs use a copy whose addresses name a port
# nobody listens on (a development server of this machine stays out of the figures, and so do
# its TLS handshakes), or the devserver started here (HTTP on its port, HTTPS on the next).
assets_at() {  # assets_at DIR HTTP_HOST:PORT TLS_HOST:PORT
  cp -a "$root/assets" "$1"
  sed -i -e "s/127.0.0.1:8765/$2/g" -e "s/127.0.0.1:8766/$3/g" "$1/Configs/AppConfig.json" \
    "$1/Configs/GameConfig/GameConfig.json" "$1/Configs/ServerSettings.json"
}
assets_at "$tmp/assets-none" "127.0.0.1:1" "127.0.0.1:1"
export KESTREL_ASSETS=$tmp/assets-none

echo "machine: $(nproc) cores, load $(cut -d' ' -f1-3 /proc/loadavg), $(uname -r)"
echo "build:   $build"
echo

# ---- start-up and exit
echo "shared libraries at start: $(ldd "$kestrel" | wc -l)"
LD_DEBUG=statistics "$kestrel" --help 2>&1 >/dev/null | grep -E "total startup time in dynamic loader" | head -n1 |
  sed 's/^ *[0-9]*: */dynamic loader:            /'
time_runs one "$runs" "$kestrel" --headless --frames 1 --seed 1
echo "headless exec to exit, one frame, first launch: $(ms "$(csv_field "$tmp/one.csv" 4)") ms median" \
     "(user $(ms "$(csv_field "$tmp/one.csv" 5)") ms, system $(ms "$(csv_field "$tmp/one.csv" 6)") ms)"
# A later launch: the save exists (a first launch creates it, syncing the new file to disk).
time_kept kept "$runs" "$kestrel" --headless --frames 1 --seed 1
echo "headless exec to exit, one frame, later:   $(ms "$(csv_field "$tmp/kept.csv" 4)") ms median" \
     "(user $(ms "$(csv_field "$tmp/kept.csv" 5)") ms, system $(ms "$(csv_field "$tmp/kept.csv" 6)") ms)"

# ---- headless play
frames=$((play_seconds * fps))
play_runs=$(( runs / 4 > 3 ? runs / 4 : 3 ))
time_runs play "$play_runs" "$kestrel" --headless --seed 1 --frames "$frames" --script "$play"
if "$kestrel" --help | grep -q -- --draw-every-frame; then
  time_runs drawn "$play_runs" "$kestrel" --headless --seed 1 --frames "$frames" --script "$play" --draw-every-frame
  echo "shooter frame headless, full play, drawn:  $(per_frame "$tmp/drawn.csv" "$frames") µs CPU per frame (start-up excluded)"
  echo "shooter frame headless, pixels unread:     $(per_frame "$tmp/play.csv" "$frames") µs CPU per frame"
else
  # A build that draws every headless frame.
  echo "shooter frame headless, full play, drawn:  $(per_frame "$tmp/play.csv" "$frames") µs CPU per frame (start-up excluded)"
fi
echo "headless game, no screenshot, no server:   $(speed "$tmp/play.csv" "$tmp/one.csv") real time"

# The same with the devserver answering (what scripts/run sets up), on a port of its own.
"$devserver" --port 0 >"$tmp/devserver.log" 2>&1 &
pids+=($!)
port=
for _ in $(seq 50); do
  port=$(sed -n 's/^listening on 127.0.0.1:\([0-9]*\).*/\1/p' "$tmp/devserver.log")
  [ -n "$port" ] && break
  sleep 0.1
done
if [ -n "$port" ]; then
  assets_at "$tmp/assets-dev" "127.0.0.1:$port" "127.0.0.1:$((port + 1))"
  export KESTREL_ASSETS=$tmp/assets-dev
  time_runs served_one "$runs" "$kestrel" --headless --frames 1 --seed 1
  time_runs served "$play_runs" "$kestrel" --headless --seed 1 --frames "$frames" --script "$play"
  export KESTREL_ASSETS=$tmp/assets-none
  echo "headless exec to exit, one frame, devserver: $(ms "$(csv_field "$tmp/served_one.csv" 4)") ms median"
  echo "headless game, no screenshot, devserver:   $(speed "$tmp/served.csv" "$tmp/served_one.csv") real time"
else
  echo "headless game, devserver:                  the devserver did not start"
fi

# ---- window under Xvfb (whose GL is a software rasteriser)
exec 3>"$tmp/display"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp >"$tmp/xvfb.log" 2>&1 &
xvfb_pid=$!
pids+=("$xvfb_pid")
exec 3>&-
for _ in $(seq 50); do [ -s "$tmp/display" ] && break; sleep 0.1; done
export DISPLAY=":$(head -n1 "$tmp/display")"

time_kept window "$(( runs / 2 > 5 ? runs / 2 : 5 ))" "$kestrel" --frames 1 --seed 1
time_runs window_first "$(( runs / 2 > 5 ? runs / 2 : 5 ))" "$kestrel" --frames 1 --seed 1
/usr/bin/time -o "$tmp/peak" -f "%M" "$kestrel" --frames 1 --seed 1 --data-dir "$tmp/kept-window" >/dev/null 2>&1
echo "windowed exec to first frame and exit:     $(ms "$(csv_field "$tmp/window.csv" 4)") ms median" \
     "($(ms "$(csv_field "$tmp/window_first.csv" 4)") ms at a first launch), $(( $(tail -n1 "$tmp/peak") / 1024 )) MB peak"

# CPU of the first screen at 30 fps, less start and exit; the X server's share beside it.
xcpu() { awk '{ print $14 + $15 }' "/proc/$xvfb_pid/stat"; }
cpu_of() {  # frames -> CPU seconds of the game process
  /usr/bin/time -o "$tmp/cpu" -f "%U %S" "$kestrel" --frames "$1" --seed 1 --data-dir "$tmp/cpu$1" >/dev/null 2>&1
  awk '{ print $1 + $2 }' "$tmp/cpu"
}
start_cpu=$(cpu_of 1)
x0=$(xcpu)
long_cpu=$(cpu_of $((window_seconds * fps + 1)))
x1=$(xcpu)
echo "windowed CPU at $fps fps, first screen:     $(awk -v a="$long_cpu" -v b="$start_cpu" -v s="$window_seconds" \
  'BEGIN { printf "%.1f", (a - b) / s * 100 }') % of a core (the X server: $(awk -v a="$x0" -v b="$x1" \
  -v t="$(getconf CLK_TCK)" -v s="$window_seconds" 'BEGIN { printf "%.1f", (b - a) / t / s * 100 }') %)"
unset DISPLAY

# ---- Google Benchmark programs: medians of 5 repetitions
echo
for b in merge_bench frame_loop_bench shooter_frame_bench shooter_effects_bench particles_bench; do
  [ -x "$build/bench/$b" ] || continue
  echo "== $b"
  "$build/bench/$b" --benchmark_repetitions=5 --benchmark_report_aggregates_only=true 2>/dev/null |
    grep -E "_median" | sed 's/_median//' || true
done
