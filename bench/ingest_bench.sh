#!/usr/bin/env bash
# The ingest against plain copies, side by side in one run, so the ratios hold on any machine (a quiet one):
# - a 1 GiB card (three 256 MiB clips, 256 photos of 1 MiB) and a card of 20,000 photos of 8 KiB, held in
#   memory and copied to two destinations in memory, so the figures measure the program and not the disk;
# - as root, the 1 GiB card, 2,000 photos of 1 MiB and the 20,000 photos of 8 KiB to two ext4 loop images
#   on the disk, against cp -r to both and one sync;
# - cards of 100,000 tiny files, with names of their own and with 200 files to each name (as a camera that
#   rolled over its folders makes), for the time spent planning and the memory per file.
# Prints each time (the median of seven runs taken in turns), the peak memory of the ingests, the ratios and
# their targets.
#   bench/ingest_bench.sh [path/to/ingest_run]     (RUNS=n for another number of runs)
set -euo pipefail

ingest_run=${1:-build/ingest_run}
[ -x "$ingest_run" ] || { echo "ingest_bench: build the project first ($ingest_run is missing)"; exit 2; }
for tool in xxhsum /usr/bin/time python3; do
  command -v "$tool" >/dev/null || { echo "ingest_bench: $tool is not installed"; exit 2; }
done

work=$(mktemp -d /dev/shm/ingest-bench-XXXXXX)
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

large="$work/large"
mkdir -p "$large/PRIVATE/M4ROOT/CLIP" "$large/DCIM/100CANON"
for i in 1 2 3; do
  head -c $((256 * 1024 * 1024)) /dev/urandom > "$large/PRIVATE/M4ROOT/CLIP/C000$i.MP4"
done
for i in $(seq -w 1 256); do
  head -c $((1024 * 1024)) /dev/urandom > "$large/DCIM/100CANON/IMG_0$i.JPG"
done

# 20,000 photos of 8 KiB in folders of 1,000, with names of their own, as one card.
small="$work/small"
python3 - "$small" <<'EOF'
import os, sys
root = sys.argv[1]
for i in range(20000):
    folder = os.path.join(root, "DCIM", "%03dCANON" % (100 + i // 1000))
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, "DSC%05d.JPG" % i), "wb") as f:
        f.write(os.urandom(8192))
EOF

# 100,000 files of 64 bytes: in 100 folders of 1,000 names of their own, and in 200 folders of the same 500
# names. Planning, not copying, is what they measure.
many_unique="$work/many-unique"
many_repeated="$work/many-repeated"
python3 - "$many_unique" "$many_repeated" <<'EOF'
import os, sys
def card(root, folders, names, repeated):
    for i in range(folders * names):
        folder = os.path.join(root, "DCIM", "%03dCANON" % (100 + i // names))
        os.makedirs(folder, exist_ok=True)
        with open(os.path.join(folder, "DSC%05d.JPG" % (i % names if repeated else i)), "wb") as f:
            f.write(os.urandom(64))
card(sys.argv[1], 100, 1000, False)
card(sys.argv[2], 200, 500, True)
EOF

# A card of one tiny file: what an ingest takes whatever the card (the libraries, the start-up).
one="$work/one"
mkdir -p "$one/DCIM/100CANON"
head -c 64 /dev/urandom > "$one/DCIM/100CANON/IMG_0001.JPG"
load_at_start=$(cut -d ' ' -f 1-3 /proc/loadavg)

# The median wall time and the median CPU time (user and system, with the processes it starts) of each named
# command ("name command ..."), over $runs rounds in which the commands take turns, so that a change of the
# machine's load falls on all of them alike (the best of a few runs would reward one command's luckiest run).
# Each round starts one command later, so that no command always follows the same one (what a run leaves freed
# or cached can speed up or slow down the next). The destinations ($a, $b) are emptied before each run, untimed.
runs=${RUNS:-7}
declare -A median cpu
median_of_list() {
  printf '%s\n' $1 | sort -g |
    awk '{ t[NR] = $1 } END { printf "%.3f", NR % 2 ? t[(NR + 1) / 2] : (t[NR / 2] + t[NR / 2 + 1]) / 2 }'
}
in_turns() {
  local names=() commands=()
  while [ $# -gt 0 ]; do names+=("$1"); commands+=("$2"); shift 2; done
  local -A times=() cpus=()
  local round j k wall user system TIMEFORMAT='%R %U %S'
  for ((round = 0; round < runs; round++)); do
    for j in "${!names[@]}"; do
      k=$(((round + j) % ${#names[@]}))
      rm -rf "${a:?}"/* "${b:?}"/* 2>/dev/null || true
      mkdir -p "$a" "$b"
      sync
      { time "${commands[k]}" >/dev/null 2>&1; } 2>"$work/times"
      read -r wall user system <"$work/times"
      times[${names[k]}]+="$wall "
      cpus[${names[k]}]+="$(awk -v u="$user" -v s="$system" 'BEGIN { print u + s }') "
    done
  done
  for k in "${!names[@]}"; do
    median[${names[k]}]=$(median_of_list "${times[${names[k]}]}")
    cpu[${names[k]}]=$(median_of_list "${cpus[${names[k]}]}")
  done
}

# Peak resident memory (KiB) of one ingest of a card with the given verification.
peak_memory_kib() {
  rm -rf "${a:?}"/* "${b:?}"/* 2>/dev/null || true
  /usr/bin/time -f '%M' -o "$work/peak" \
    "$ingest_run" --source "$1" --dest "$a" --dest "$b" --verification "$2" --log none >/dev/null 2>&1
  cat "$work/peak"
}

ingest() { "$ingest_run" --source "$card" --dest "$a" --dest "$b" --verification "$1" --log none; }
ingest_transfer() { ingest transfer; }
ingest_source() { ingest source; }
ingest_both() { ingest source-and-destination; }
copy_once() { cp -r "$card" "$a/"; }
copy_twice_and_hash() { cp -r "$card" "$a/" && cp -r "$card" "$b/" && find "$card" -type f -exec xxhsum -H1 {} + >/dev/null; }
copy_twice_and_sync() { cp -r "$card" "$a/" && cp -r "$card" "$b/" && sync; }
# A second ingest into destinations that already hold every file: it only has to recognise them.
rerun() {
  ingest transfer >/dev/null 2>&1
  local started ended
  started=$(date +%s.%N)
  ingest transfer >/dev/null 2>&1
  ended=$(date +%s.%N)
  awk -v s="$started" -v e="$ended" 'BEGIN { printf "%.3f", e - s }'
}
ratio() { awk -v x="$1" -v y="$2" 'BEGIN { printf "%.2f", x / y }'; }
# KiB per file of a peak above the single-file one, for a card of $3 files.
beyond() { awk -v p="$1" -v b="$2" -v n="$3" 'BEGIN { printf "%.2f", (p - b) / n }'; }

a="$work/a" b="$work/b"
card="$large"
in_turns transfer ingest_transfer source ingest_source both ingest_both cp copy_once cp2 copy_twice_and_hash
t_transfer=${median[transfer]} t_source=${median[source]} t_both=${median[both]} t_cp=${median[cp]} t_cp2=${median[cp2]}
c_transfer=${cpu[transfer]} c_source=${cpu[source]} c_both=${cpu[both]} c_cp=${cpu[cp]} c_cp2=${cpu[cp2]}
peak_large=$(peak_memory_kib "$large" transfer)

card="$small"
in_turns transfer ingest_transfer cp copy_once
s_transfer=${median[transfer]} s_cp=${median[cp]} sc_transfer=${cpu[transfer]} sc_cp=${cpu[cp]}
s_rerun=$(rerun)
peak_small=$(peak_memory_kib "$small" transfer)
peak_one=$(peak_memory_kib "$one" transfer)

# Reading once, hashing and writing twice cost about three memory copies where cp -r once makes one: CPU
# about 3x cp's is the floor, and the last figure says how far above it an ingest is.
above_floor() { awk -v x="$1" -v y="$2" 'BEGIN { printf "%.2f", x / y / 3 }'; }
echo "large card: 1 GiB (3 clips of 256 MiB, 256 photos of 1 MiB), in memory, to 2 destinations in memory"
echo "  (medians of ${runs} runs in turns: wall time, CPU time; load average at the start: ${load_at_start})"
echo "  ingest, Transfer verification:               ${t_transfer} s, CPU ${c_transfer} s, peak ${peak_large} KiB"
echo "  ingest, Source verification:                 ${t_source} s, CPU ${c_source} s"
echo "  ingest, SourceAndDestination verification:   ${t_both} s, CPU ${c_both} s"
echo "  cp -r to 1 destination:                      ${t_cp} s, CPU ${c_cp} s"
echo "  cp -r to 2 destinations + xxhsum -H1:        ${t_cp2} s, CPU ${c_cp2} s"
echo "  ratio ingest (Transfer) / cp -r once:             $(ratio "$t_transfer" "$t_cp") (target <= 1.20)"
echo "  ratio ingest (SourceAndDestination) / cp -r once: $(ratio "$t_both" "$t_cp") (target <= 1.50)"
echo "  ratio ingest (Transfer) / two cp -r + xxhsum:     $(ratio "$t_transfer" "$t_cp2") (target <= 0.60)"
echo "  ratio ingest (Source) / two cp -r + xxhsum:       $(ratio "$t_source" "$t_cp2")"
echo "  CPU ingest (Transfer) / cp -r once:               $(ratio "$c_transfer" "$c_cp") (floor about 3: $(above_floor "$c_transfer" "$c_cp")x the floor)"
echo "small card: 20,000 photos of 8 KiB, in memory, to 2 destinations in memory"
echo "  ingest, Transfer verification:               ${s_transfer} s, CPU ${sc_transfer} s, peak ${peak_small} KiB"
echo "  cp -r to 1 destination:                      ${s_cp} s, CPU ${sc_cp} s"
echo "  a re-run that finds every copy there:        ${s_rerun} s"
echo "  ratio ingest (Transfer) / cp -r once:             $(ratio "$s_transfer" "$s_cp") (target <= 3.00)"
echo "  CPU ingest (Transfer) / cp -r once:               $(ratio "$sc_transfer" "$sc_cp") (floor about 3: $(above_floor "$sc_transfer" "$sc_cp")x the floor)"
echo "peak memory: large ${peak_large} KiB, small ${peak_small} KiB (target: under 65536 KiB each)"
echo "  an ingest of a single file peaks at ${peak_one} KiB (the program's libraries and start-up); beyond it the"
echo "  small card takes $(beyond "$peak_small" "$peak_one" 20000) KiB per file"

# The median time spent planning, and the median peak memory, of whole ingests of a card of many files.
median_of() { printf '%s\n' "$@" | sort -g | awk '{ t[NR] = $1 } END { print NR % 2 ? t[(NR + 1) / 2] : (t[NR / 2] + t[NR / 2 + 1]) / 2 }'; }
plan_runs=${PLAN_RUNS:-3}
# Also the bytes of the plan's path texts (each source, and its copy and sidecar on each destination).
planning() {
  local plans=() peaks=() i paths
  for ((i = 0; i < plan_runs; i++)); do
    rm -rf "${a:?}"/* "${b:?}"/* 2>/dev/null || true
    /usr/bin/time -f '%M' -o "$work/peak" \
      "$ingest_run" --source "$1" --dest "$a" --dest "$b" --verification transfer --log none >"$work/summary" 2>/dev/null
    plans+=("$(tail -n 1 "$work/summary" | python3 -c 'import json, sys; print(json.load(sys.stdin)["plan_seconds"])')")
    paths=$(tail -n 1 "$work/summary" | python3 -c 'import json, sys; print(json.load(sys.stdin)["path_bytes"])')
    peaks+=("$(cat "$work/peak")")
  done
  echo "$(median_of "${plans[@]}") $(median_of "${peaks[@]}") $paths"
}
read -r u_plan u_peak u_paths < <(planning "$many_unique")
read -r r_plan r_peak r_paths < <(planning "$many_repeated")
# Per file, in bytes: the peak beyond the single-file one, and that less the paths' text.
per_file() {
  awk -v p="$1" -v b="$peak_one" -v t="$2" -v n=100000 \
    'BEGIN { printf "%.0f bytes per file beyond the single-file peak, %.0f beyond it and the paths'"'"' %.0f bytes of text", (p - b) * 1024 / n, ((p - b) * 1024 - t) / n, t / n }'
}
echo "100,000 files of 64 bytes, in memory, to 2 destinations in memory (medians of ${plan_runs} ingests)"
printf '  names of their own:   planning %.3f s, peak %s KiB\n    (%s)\n' "$u_plan" "$u_peak" "$(per_file "$u_peak" "$u_paths")"
printf '  200 files to a name:  planning %.3f s, peak %s KiB\n    (%s)\n' "$r_plan" "$r_peak" "$(per_file "$r_peak" "$r_paths")"
echo "  targets: planning under 2 s, peak under 131072 KiB, at most 512 bytes per file beyond the paths' text"

if [ "$(id -u)" != 0 ]; then
  echo "ext4 loop images: skipped (mounting needs root)"
  exit 0
fi
disk=$(mktemp -d /var/tmp/ingest-bench-XXXXXX)
for name in a b; do
  # Room to spare (ext4 frees deleted blocks only at its next commit), every block written once as a drive's
  # exist: in a sparse image each flush would also allocate on the disk below, which a drive never does.
  # Inode tables and journal are written now, not by the kernel in the background while the runs are timed.
  dd if=/dev/zero of="$disk/$name.img" bs=4M count=768 conv=fsync status=none
  mkfs.ext4 -q -F -E lazy_itable_init=0,lazy_journal_init=0,nodiscard "$disk/$name.img"
  # Direct I/O, as a drive has no page cache of its own between the file system and the disk.
  loop=$(losetup -f --show --direct-io=on "$disk/$name.img")
  loops+=("$loop")
  mkdir -p "$disk/$name"
  mount "$loop" "$disk/$name"
  mounts+=("$disk/$name")
done
a="$disk/a/in" b="$disk/b/in"
# The card to both images, in turns with cp -r to both + sync: prints "<what> to 2 ext4 ..." and the ratio
# against its target.
to_the_images() {
  in_turns transfer ingest_transfer cp copy_twice_and_sync
  echo "$1 to 2 ext4 loop images on the disk (as root)"
  echo "  ingest, Transfer verification:               ${median[transfer]} s, CPU ${cpu[transfer]} s"
  echo "  cp -r to both + sync:                        ${median[cp]} s, CPU ${cpu[cp]} s"
  echo "  ratio ingest (Transfer) / cp -r to both + sync:   $(ratio "${median[transfer]}" "${median[cp]}") (target <= $2)"
}
card="$large"
to_the_images "large card" 1.10

# Many files, where a flush per file would dominate: 2,000 photos of 1 MiB (made here, as they are needed
# only now) and the card of 20,000 photos of 8 KiB.
photos="$work/photos"
python3 - "$photos" <<'PY'
import os, sys
for i in range(2000):
    folder = os.path.join(sys.argv[1], "DCIM", "%03dCANON" % (100 + i // 500))
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, "IMG_%04d.JPG" % i), "wb") as f:
        f.write(os.urandom(1024 * 1024))
PY
card="$photos"
to_the_images "2,000 photos of 1 MiB" 1.30
rm -rf "$photos"
card="$small"
to_the_images "20,000 photos of 8 KiB" 3.00
