#!/usr/bin/env bash
# A cold folder of photos as the browser opens it the first time: 1,000 JPEGs of 6000 × 4000 made with FFmpeg
# and tagged with ExifTool, in a folder on the disk; before each run the page cache is dropped (as root) and
# the program's sort and disk caches are empty.
# - Metadata: the program lists the folder and reads the tags through its pool (started beforehand, as the
#   program starts it before any folder is opened); against it, three `exiftool -json -n` processes side by
#   side with the same tags, a third of the files each; medians of the runs taken in turns, and the ratio.
# - Screen: the real program under Xvfb (bench/folder_open_screen.py): the seconds from `--open` until the main
#   window shows and until every cell of the first screen shows its thumbnail, and the peak memory while scrolling to the end against the
#   image budget the settings give (memory_percent, default 20 as in the settings).
#   bench/folder_open_bench.sh [path/to/folder_metadata [path/to/reelwarden]]   (RUNS=n metadata runs and
#   first-screen runs, default 5; SCROLL_RUNS=n, default 3; MEMORY_PERCENT=p; PARTS="metadata screen" or one
#   of them; FIXTURE=dir keeps the photos in dir for later runs, made there when it holds none; MAKE_ONLY=1
#   only makes them)
set -euo pipefail

driver=${1:-build/folder_metadata}
browser=${2:-build/reelwarden}
parts=${PARTS:-metadata screen}
for built in "$driver" "$browser"; do
  [ -x "$built" ] || { echo "folder_open_bench: build the project first ($built is missing)"; exit 2; }
done
[ "$(id -u)" = 0 ] || { echo "folder_open_bench: dropping the page cache needs root"; exit 2; }
for tool in ffmpeg exiftool python3; do
  command -v "$tool" >/dev/null || { echo "folder_open_bench: $tool is not installed"; exit 2; }
done

work=$(mktemp -d /var/tmp/folder-bench-XXXXXX)
photos=${FIXTURE:-$work/photos}
cleanup() { rm -rf "$work"; }
trap cleanup EXIT

count=1000
if [ "$(find "$photos" -maxdepth 1 -name '*.JPG' 2>/dev/null | wc -l)" != "$count" ]; then
  mkdir -p "$photos"
  # Ten different pictures, each the size and about the weight of a camera's (5 MB), under a thousand names.
  ffmpeg -loglevel error -f lavfi -i "testsrc2=size=6000x4000:rate=1,noise=alls=9:allf=t" -frames:v 10 \
    -q:v 3 "$work/frame%02d.jpg"
  for i in $(seq 0 $((count - 1))); do
    cp "$work/frame$(printf %02d $((i % 10 + 1))).jpg" "$photos/DSC$(printf %05d "$i").JPG"
  done
  rm -f "$work"/frame*.jpg
  exiftool -q -overwrite_original -Make=Bench -Model="Bench 24" -SerialNumber=2412 -LensModel="35mm f/1.4" \
    -FocalLength=35 -FNumber=2.8 -ISO=400 -ExposureTime=0.008 -Orientation#=1 \
    "-DateTimeOriginal=2026:12:27 10:00:00" "$photos"
fi
[ -z "${MAKE_ONLY:-}" ] || exit 0

runs=${RUNS:-5}
median() { printf '%s\n' "$@" | sort -g | awk '{ t[NR] = $1 } END { printf "%.3f", NR % 2 ? t[(NR + 1) / 2] : (t[NR / 2] + t[NR / 2 + 1]) / 2 }'; }
echo "a cold folder of $count JPEGs of 6000 x 4000 on the disk, page cache dropped before each run"

if [[ " $parts " == *" metadata "* ]]; then
  cache="$work/sort-cache"
  drop_caches() { sync; echo 3 > /proc/sys/vm/drop_caches; }

  # The program once, to learn the tags it asks for (the files' own read).
  drop_caches
  rm -rf "$cache"; mkdir -p "$cache"
  mapfile -t tags < <("$driver" "$photos" "$cache" 2>"$work/driver.log" | tail -n 1 | python3 -c 'import json, sys; print("\n".join(json.load(sys.stdin)["tags"]))')
  [ "${#tags[@]}" -gt 0 ] || { echo "folder_open_bench: the program read no tags"; cat "$work/driver.log"; exit 1; }
  tag_options=()
  for tag in "${tags[@]}"; do tag_options+=("-$tag"); done
  mapfile -t files < <(find "$photos" -maxdepth 1 -name '*.JPG' | sort)
  third=$(((${#files[@]} + 2) / 3))

  program() {
    rm -rf "$cache"; mkdir -p "$cache"
    "$driver" "$photos" "$cache" 2>>"$work/driver.log" | tail -n 1 | python3 -c 'import json, sys; s = json.load(sys.stdin); print(s["seconds"], s["pool_start_seconds"], s["with_capture_time"])'
  }
  three_exiftools() {
    local started ended
    started=$(date +%s.%N)
    exiftool -json -n "${tag_options[@]}" "${files[@]:0:third}" >/dev/null 2>&1 &
    exiftool -json -n "${tag_options[@]}" "${files[@]:third:third}" >/dev/null 2>&1 &
    exiftool -json -n "${tag_options[@]}" "${files[@]:$((2 * third))}" >/dev/null 2>&1 &
    wait
    ended=$(date +%s.%N)
    awk -v s="$started" -v e="$ended" 'BEGIN { printf "%.3f", e - s }'
  }
  load_at_start=$(cut -d ' ' -f 1-3 /proc/loadavg)
  loads=() starts=() tools=() dated=""
  for ((round = 0; round < runs; round++)); do
    # Turn by turn, each first every other round.
    for turn in 0 1; do
      drop_caches
      if [ $(((round + turn) % 2)) = 0 ]; then
        read -r seconds start with_time < <(program)
        loads+=("$seconds") starts+=("$start") dated=$with_time
      else
        tools+=("$(three_exiftools)")
      fi
    done
  done
  t_load=$(median "${loads[@]}") t_start=$(median "${starts[@]}") t_tools=$(median "${tools[@]}")
  echo "metadata (medians of ${runs} runs in turns; load average at the start: ${load_at_start}, at the end: $(cut -d ' ' -f 1-3 /proc/loadavg))"
  echo "  program: listing and every file's ${#tags[@]} tags:  ${t_load} s (${dated} photos with a capture time;"
  echo "           its ExifTool pool had started in ${t_start} s before)"
  echo "  three exiftool -json -n side by side, same tags:    ${t_tools} s"
  echo "  ratio program / three exiftools:                   $(awk -v x="$t_load" -v y="$t_tools" 'BEGIN { printf "%.2f", x / y }') (target <= 1.30)"
fi

if [[ " $parts " == *" screen "* ]]; then
  # The driver needs the system's Python: pyatspi and python-xlib come from Debian's packages.
  screen() { /usr/bin/python3 "$(dirname "$0")/folder_open_screen.py" "$browser" "$photos" --memory-percent "${MEMORY_PERCENT:-20}" "$@"; }
  field() { python3 -c 'import json, sys; print(" ".join(str(json.loads(l)[sys.argv[1]]) for l in sys.stdin if l.strip()))' "$1"; }
  load_at_start=$(cut -d ' ' -f 1-3 /proc/loadavg)
  screen --runs "$runs" > "$work/first-screen.json"
  screen --runs "${SCROLL_RUNS:-3}" --scroll > "$work/scroll.json"
  read -ra firsts < <(field first_screen_seconds < "$work/first-screen.json")
  read -ra windows < <(field window_seconds < "$work/first-screen.json")
  read -ra peaks < <(field peak_rss_kib < "$work/scroll.json")
  read -ra shown < <(field rss_first_screen_kib < "$work/scroll.json")
  read -ra scrolls < <(field scroll_seconds < "$work/scroll.json")
  cells=$(field cells_in_view < "$work/first-screen.json" | cut -d ' ' -f 1)
  budget=$(field image_budget_bytes < "$work/scroll.json" | cut -d ' ' -f 1)
  t_first=$(median "${firsts[@]}")
  peak=$(median "${peaks[@]}" | cut -d . -f 1) base=$(median "${shown[@]}" | cut -d . -f 1)
  echo "screen (the real program under Xvfb; load average at the start: ${load_at_start}, at the end: $(cut -d ' ' -f 1-3 /proc/loadavg))"
  echo "  the main window shown after --open:  $(median "${windows[@]}") s, median of ${#windows[@]} (target <= 0.6 s; all: ${windows[*]})"
  echo "  first screen of thumbnails ($cells cells) after --open:  ${t_first} s, median of ${#firsts[@]} (target <= 1.5 s; all: ${firsts[*]})"
  echo "  scrolling to the end (${#peaks[@]} runs, $(median "${scrolls[@]}") s each): peak ${peak} KiB, at the first screen ${base} KiB"
  awk -v p="$peak" -v b="$base" -v budget="$budget" 'BEGIN { printf "  grown while scrolling: %.0f MB against the image budget of %.0f MB (memory_percent %s)\n", (p - b) * 1024 / 1e6, budget / 1e6, "'"${MEMORY_PERCENT:-20}"'" }'
fi
