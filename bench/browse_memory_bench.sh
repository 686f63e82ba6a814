#!/usr/bin/env bash
# The image budget while browsing on a busy machine: a folder of thousands of photos (8,000 JPEGs of 1200 × 800
# by default, five pictures made with FFmpeg under as many names as hard links) scrolled with the mouse wheel in
# the real program under Xvfb (bench/browse_memory_screen.py), the program on two cores of its own with two busy
# loops on each of them; its resident memory sampled while scrolling and after, against the image budget the
# settings give (memory_percent).
#   bench/browse_memory_bench.sh [path/to/reelwarden]   (RUNS=n, default 1; COUNT=n photos; MEMORY_PERCENT=p,
#   default 4; CORES=a,b, default 2,3; LOOPS_PER_CORE=n, default 2; SCROLL_SECONDS=s, default 180;
#   FIXTURE=dir keeps the photos in dir for later runs, made there when it holds too few)
set -euo pipefail

browser=${1:-build/reelwarden}
[ -x "$browser" ] || { echo "browse_memory_bench: build the project first ($browser is missing)"; exit 2; }
for tool in ffmpeg python3 taskset xdotool; do
  command -v "$tool" >/dev/null || { echo "browse_memory_bench: $tool is not installed"; exit 2; }
done

work=$(mktemp -d /var/tmp/browse-bench-XXXXXX)
photos=${FIXTURE:-$work/photos}
cleanup() { rm -rf "$work"; }
trap cleanup EXIT

count=${COUNT:-8000}
if [ "$(find "$photos" -maxdepth 1 -name 'DSC*.JPG' 2>/dev/null | wc -l)" -lt "$count" ]; then
  mkdir -p "$photos"
  ffmpeg -loglevel error -f lavfi -i "testsrc2=size=1200x800:rate=1,noise=alls=9:allf=t" -frames:v 5 \
    -q:v 3 "$work/frame%02d.jpg"
  for i in $(seq 0 $((count - 1))); do
    ln -f "$work/frame$(printf %02d $((i % 5 + 1))).jpg" "$photos/DSC$(printf %05d "$i").JPG"
  done
fi

percent=${MEMORY_PERCENT:-4}
echo "$count JPEGs of 1200 x 800, memory_percent $percent, the program on cores ${CORES:-2,3} with ${LOOPS_PER_CORE:-2} busy loops on each"
for ((run = 0; run < ${RUNS:-1}; run++)); do
  /usr/bin/python3 "$(dirname "$0")/browse_memory_screen.py" "$browser" "$photos" --memory-percent "$percent" \
    --cores "${CORES:-2,3}" --loops-per-core "${LOOPS_PER_CORE:-2}" --scroll-seconds "${SCROLL_SECONDS:-180}" \
    > "$work/run.json"
  python3 - "$work/run.json" <<'SUMMARY'
import json, sys
r = json.load(open(sys.argv[1]))
mib = lambda kib: round(kib / 1024)
after = ", ".join("%s s: %d" % (s, mib(k)) for s, k in r["rss_after_stop_kib"].items())
print("  budget %d MiB; first screen %d MiB; peak while scrolling %d MiB = %.2f x the budget (target <= 1.10)"
      % (r["image_budget_bytes"] / 2**20, mib(r["rss_first_screen_kib"]), mib(r["peak_rss_kib"]), r["peak_over_budget"]))
print("  at the stop %d MiB; after it %s MiB; %d wheel turns, %d ends met, load average %.1f at the end"
      % (mib(r["rss_at_stop_kib"]), after, r["wheel_turns"], r["ends_met"], r["load"]))
print("  " + json.dumps(r))
SUMMARY
done
