#!/usr/bin/env bash
# The ingest against plain copies, side by side in one run: a 1 GiB card (a few large clips, many small
# photos) held in memory, copied to destinations in memory, so the figures measure the program and not
# the disk. Prints each time (best of three), the peak memory of the ingest, and the ratios.
#   bench/ingest_bench.sh [path/to/ingest_run]
set -euo pipefail

ingest_run=${1:-build/ingest_run}
[ -x "$ingest_run" ] || { echo "ingest_bench: build the project first ($ingest_run is missing)"; exit 2; }
for tool in xxhsum /usr/bin/time; do
  command -v "$tool" >/dev/null || { echo "ingest_bench: $tool is not installed"; exit 2; }
done

work=$(mktemp -d /dev/shm/ingest-bench-XXXXXX)
trap 'rm -rf "$work"' EXIT
card="$work/card"
mkdir -p "$card/PRIVATE/M4ROOT/CLIP" "$card/DCIM/100CANON"
for i in 1 2 3; do
  head -c $((256 * 1024 * 1024)) /dev/urandom > "$card/PRIVATE/M4ROOT/CLIP/C000$i.MP4"
done
for i in $(seq -w 1 256); do
  head -c $((1024 * 1024)) /dev/urandom > "$card/DCIM/100CANON/IMG_0$i.JPG"
done
sources=$(find "$card" -type f | sort)

# Best wall time of three runs of a command; the destinations are emptied before each.
best_of_three() {
  local best=""
  for _ in 1 2 3; do
    rm -rf "$work/a" "$work/b"
    mkdir -p "$work/a" "$work/b"
    local started ended
    started=$(date +%s.%N)
    "$@" >/dev/null 2>&1
    ended=$(date +%s.%N)
    best=$(awk -v a="$started" -v b="$ended" -v best="$best" \
      'BEGIN { t = b - a; if (best == "" || t < best) best = t; print best }')
  done
  printf '%.3f' "$best"
}

# Peak resident memory of one ingest with the given verification.
peak_memory_kib() {
  rm -rf "$work/a" "$work/b"
  /usr/bin/time -f '%M' -o "$work/peak" \
    "$ingest_run" --source "$card" --dest "$work/a" --dest "$work/b" --verification "$1" --log none >/dev/null 2>&1
  cat "$work/peak"
}

ingest_transfer() { "$ingest_run" --source "$card" --dest "$work/a" --dest "$work/b" --verification transfer --log none; }
ingest_source() { "$ingest_run" --source "$card" --dest "$work/a" --dest "$work/b" --verification source --log none; }
copy_once() { cp -r "$card" "$work/a/"; }
copy_twice_and_hash() {
  cp -r "$card" "$work/a/" && cp -r "$card" "$work/b/"
  # shellcheck disable=SC2086
  xxhsum -H1 $sources >/dev/null
}

t_transfer=$(best_of_three ingest_transfer)
t_source=$(best_of_three ingest_source)
t_cp=$(best_of_three copy_once)
t_cp2=$(best_of_three copy_twice_and_hash)
peak_transfer=$(peak_memory_kib transfer)
peak_source=$(peak_memory_kib source)

echo "card: 1 GiB (3 clips of 256 MiB, 256 photos of 1 MiB), in memory; destinations in memory"
echo "ingest_run, 2 destinations, Transfer verification: ${t_transfer} s, peak ${peak_transfer} KiB"
echo "ingest_run, 2 destinations, Source verification:   ${t_source} s, peak ${peak_source} KiB"
echo "cp -r to 1 destination:                            ${t_cp} s"
echo "cp -r to 2 destinations + xxhsum -H1 of the source: ${t_cp2} s"
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }
echo "ratio ingest (Transfer) / cp -r once:          $(ratio "$t_transfer" "$t_cp") (target <= 1.30)"
echo "ratio ingest (Transfer) / two cp -r + xxhsum:  $(ratio "$t_transfer" "$t_cp2") (target <= 0.60)"
echo "ratio ingest (Source) / two cp -r + xxhsum:    $(ratio "$t_source" "$t_cp2")"
echo "peak memory target: under 65536 KiB"
