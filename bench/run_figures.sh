#!/usr/bin/env bash
# Measures the performance figures of the README's "Performance" section on this machine:
# whole runs of the game (hyperfine, GNU time, an Xvfb display) and the Google Benchmark
# programs of bench/. Medians of repeated runs; note the machine's load beside them.
#
#   bench/run_figures.sh [BUILD_DIR]     default build/ (scripts/build builds it)
#   FIGURES_RUNS=10 bench/run_figures.sh  fewer repetitions of the whole runs
#
# Needs hyperfine, Xvfb and GNU time: scripts/bootstrap perf installs them.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
kestrel=$build/app/kestrel
play=$root/bench/scripts/shooter_play.txt
runs=${FIGURES_RUNS:-20}
play_seconds=120   # game time of the playing script's run
fps=30             # the shooter's frame rate

for tool in hyperfine Xvfb /usr/bin/time; do
  command -v "$tool" >/dev/null || { echo "run_figures: $tool is missing (scripts/bootstrap perf)" >&2; exit 1; }
done
[ -x "$kestrel" ] || { echo "run_figures: no $kestrel (scripts/build first)" >&2; exit 1; }

tmp=$(mktemp -d)
xvfb_pid=
cleanup() {
  if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null || true; fi
  rm -rf "$tmp"
}
trap cleanup EXIT

# hyperfine CSV columns: command,mean,stddev,median,user,system,min,max (seconds).
csv_field() { awk -F, -v col="$2" 'NR == 2 { print $col }' "$1"; }
ms() { awk -v s="$1" 'BEGIN { printf "%.1f", s * 1000 }'; }

# Runs a command line with hyperfine on a fresh data folder each time; leaves the CSV in $tmp/$1.csv.
time_runs() {
  local name=$1 count=$2
  shift 2
  hyperfine -N --style none --warmup 2 --runs "$count" --prepare "rm -rf $tmp/data" \
    --export-csv "$tmp/$name.csv" "$* --data-dir $tmp/data" >/dev/null
}

echo "machine: $(nproc) cores, load $(cut -d' ' -f1-3 /proc/loadavg), $(uname -r)"
echo "build:   $build"
echo

# ---- headless start and exit
time_runs one "$runs" "$kestrel" --headless --frames 1 --seed 1
echo "headless exec to exit, one frame:       $(ms "$(csv_field "$tmp/one.csv" 4)") ms median" \
     "(user $(ms "$(csv_field "$tmp/one.csv" 5)") ms, system $(ms "$(csv_field "$tmp/one.csv" 6)") ms)"

# ---- headless play: CPU per frame beyond start and exit, and speed against real time
frames=$((play_seconds * fps))
play_runs=$(( runs / 4 > 3 ? runs / 4 : 3 ))
cpu_per_frame() {  # csv of the long run, csv of the one-frame run -> microseconds per frame
  awk -v a="$(csv_field "$1" 5)" -v b="$(csv_field "$1" 6)" -v c="$(csv_field "$2" 5)" -v d="$(csv_field "$2" 6)" \
      -v n="$frames" 'BEGIN { printf "%.1f", ((a + b) - (c + d)) / (n - 1) * 1e6 }'
}
time_runs play "$play_runs" "$kestrel" --headless --seed 1 --seconds "$play_seconds" --script "$play"
echo "shooter frame headless, pixels unread:  $(cpu_per_frame "$tmp/play.csv" "$tmp/one.csv") µs CPU per frame"
echo "headless game, no screenshot:           $(awk -v s="$play_seconds" -v w="$(csv_field "$tmp/play.csv" 4)" \
  'BEGIN { printf "%.0f", s / w }')x real time ($play_seconds s of play in $(ms "$(csv_field "$tmp/play.csv" 4)") ms)"
if "$kestrel" --help | grep -q -- --draw-every-frame; then
  time_runs drawn "$play_runs" "$kestrel" --headless --seed 1 --seconds "$play_seconds" --script "$play" --draw-every-frame
  echo "shooter frame headless, drawn:          $(cpu_per_frame "$tmp/drawn.csv" "$tmp/one.csv") µs CPU per frame"
fi

# ---- window under Xvfb (its GL is a software rasteriser)
exec 3> "$tmp/display"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp >"$tmp/xvfb.log" 2>&1 &
xvfb_pid=$!
for _ in $(seq 50); do [ -s "$tmp/display" ] && break; sleep 0.1; done
exec 3>&-
export DISPLAY=":$(head -n1 "$tmp/display")"
unset SDL_VIDEODRIVER SDL_AUDIODRIVER

time_runs window "$(( runs / 2 > 5 ? runs / 2 : 5 ))" "$kestrel" --frames 1 --seed 1
/usr/bin/time -o "$tmp/peak" -f "%M" "$kestrel" --frames 1 --seed 1 --data-dir "$tmp/peak-data" >/dev/null 2>&1
peak=$(tail -n1 "$tmp/peak")
echo "windowed exec to first frame and exit:  $(ms "$(csv_field "$tmp/window.csv" 4)") ms median, $((peak / 1024)) MB peak"

# CPU of 10 s at 30 fps on the first screen, less start and exit; the X server's share beside it.
xcpu() { awk '{ print $14 + $15 }' "/proc/$xvfb_pid/stat"; }
win_frames=$((10 * fps))
cpu_of() {  # frames -> CPU seconds of the game process
  /usr/bin/time -o "$tmp/cpu" -f "%U %S" "$kestrel" --frames "$1" --seed 1 --data-dir "$tmp/cpu$1" >/dev/null 2>&1
  tail -n1 "$tmp/cpu" | awk '{ print $1 + $2 }'
}
start_cpu=$(cpu_of 1)
x0=$(xcpu)
long_cpu=$(cpu_of $((win_frames + 1)))
x1=$(xcpu)
ticks=$(getconf CLK_TCK)
echo "windowed CPU at $fps fps, first screen: $(awk -v a="$long_cpu" -v b="$start_cpu" -v s=10 \
  'BEGIN { printf "%.1f", (a - b) / s * 100 }') % of a core (X server: $(awk -v a="$x0" -v b="$x1" -v t="$ticks" -v s=10 \
  'BEGIN { printf "%.1f", (b - a) / t / s * 100 }') %)"
kill "$xvfb_pid" 2>/dev/null || true
xvfb_pid=
unset DISPLAY

# ---- Google Benchmark programs (medians of 5 repetitions)
echo
for b in merge_bench frame_loop_bench shooter_frame_bench; do
  [ -x "$build/bench/$b" ] || continue
  echo "== $b"
  "$build/bench/$b" --benchmark_repetitions=5 --benchmark_report_aggregates_only=true 2>/dev/null |
    grep -E "_median|^Benchmark|^-" || true
done
