#!/usr/bin/env bash
# Two card readers feeding one folder: two cards whose photos share their names (two bodies of one model, other
# bytes, sizes and times) ingested at once into the same two destinations, against the same two cards ingested one
# after the other. Each name the other ingest holds is judged, by its size first, and the card's file is read
# once for it; a batch goes on past such names. Target: at once takes at most 1.5x one after the other.
#   bench/two_readers_bench.sh [path/to/ingest_run]    (RUNS=n rounds, default 5; PHOTOS=n per card, default 2000)
# As root the destinations are two ext4 loop images on the disk (the flushes a batch costs then count), else
# folders in memory.
set -euo pipefail

ingest_run=${1:-build/ingest_run}
[ -x "$ingest_run" ] || { echo "two_readers_bench: build the project first ($ingest_run is missing)"; exit 2; }
command -v python3 >/dev/null || { echo "two_readers_bench: python3 is not installed"; exit 2; }
runs=${RUNS:-5}
photos=${PHOTOS:-2000}

work=$(mktemp -d /dev/shm/two-readers-bench-XXXXXX)
disk=""
mounts=()
loops=()
cleanup() {
  for m in "${mounts[@]}"; do umount "$m" 2>/dev/null || umount -l "$m" 2>/dev/null || true; done
  for l in "${loops[@]}"; do losetup -d "$l" 2>/dev/null || true; done
  rm -rf "$work"
  [ -z "$disk" ] || rm -rf "$disk"
}
trap cleanup EXIT

# Two cards of RAW+JPEG pairs IMG_0001.CR3 and .JPG..., of one day, in other bytes, sizes and times.
python3 - "$work" "$photos" <<'EOF'
import os, sys, random
work, photos = sys.argv[1], int(sys.argv[2])
day = 1798624800  # 30 December 2026, 10:00 UTC
for card in (1, 2):
    folder = os.path.join(work, "card%d" % card, "DCIM", "100CANON")
    os.makedirs(folder)
    rng = random.Random(card)
    for i in range(1, photos // 2 + 1):
        for ext, size in (("CR3", 400_000), ("JPG", 120_000)):
            path = os.path.join(folder, "IMG_%04d.%s" % (i, ext))
            with open(path, "wb") as f:
                f.write(os.urandom(size + rng.randrange(4096)))
            when = day + 4 * i + 60 * card
            os.utime(path, (when, when))
EOF

a="$work/a" b="$work/b"
where="two folders in memory"
if [ "$(id -u)" = 0 ] && command -v mkfs.ext4 >/dev/null && command -v losetup >/dev/null; then
  disk=$(mktemp -d /var/tmp/two-readers-bench-XXXXXX)
  size_mb=$((photos * 600 / 1000 * 2 + 256))
  for d in a b; do
    truncate -s "${size_mb}M" "$disk/$d.img"
    mkfs.ext4 -q -F "$disk/$d.img"
    loop=$(losetup -f --show "$disk/$d.img")
    loops+=("$loop")
    mkdir -p "$work/$d"
    mount "$loop" "$work/$d"
    mounts+=("$work/$d")
  done
  where="two ext4 loop images on the disk"
fi

ingest() { "$ingest_run" --source "$work/card$1" --dest "$a" --dest "$b" --verification source-and-destination --log csv; }
one_after_the_other() { ingest 1 && ingest 2; }
at_once() {
  ingest 1 & local first=$!
  ingest 2 & local second=$!
  local failed=0
  wait "$first" || failed=1
  wait "$second" || failed=1
  return "$failed"
}
# Both runs gave every photo of both cards once, each copy under a name of its own.
check_landed() {
  local found
  found=$(find "$a" -type f \( -name '*.CR3' -o -name '*.JPG' \) | wc -l)
  [ "$found" = $((2 * photos)) ] || { echo "two_readers_bench: $1 left $found photos on the primary, not $((2 * photos))"; exit 1; }
}

median_of() { printf '%s\n' "$@" | sort -g | awk '{ t[NR] = $1 } END { printf "%.3f", NR % 2 ? t[(NR + 1) / 2] : (t[NR / 2] + t[NR / 2 + 1]) / 2 }'; }
declare -A times
names=(after at_once)
commands=(one_after_the_other at_once)
load_at_start=$(cut -d ' ' -f 1-3 /proc/loadavg)
for ((round = 0; round < runs; round++)); do
  for j in 0 1; do
    k=$(((round + j) % 2))
    rm -rf "${a:?}"/* "${b:?}"/* 2>/dev/null || true
    sync
    started=$(date +%s.%N)
    "${commands[k]}" >/dev/null 2>&1 || { echo "two_readers_bench: ${names[k]} failed"; exit 1; }
    ended=$(date +%s.%N)
    check_landed "${names[k]}"
    times[${names[k]}]+="$(awk -v s="$started" -v e="$ended" 'BEGIN { printf "%.3f", e - s }') "
  done
done
t_after=$(median_of ${times[after]})
t_once=$(median_of ${times[at_once]})
echo "two cards of $photos photos (RAW+JPEG pairs of the same names, other bytes) to $where"
echo "  (medians of $runs runs in turns; load average at the start: $load_at_start)"
echo "  one card after the other:   $t_after s"
echo "  both at once:               $t_once s"
echo "  ratio at once / one after the other: $(awk -v x="$t_once" -v y="$t_after" 'BEGIN { printf "%.2f", x / y }') (target <= 1.50)"
