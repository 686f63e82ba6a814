#!/usr/bin/env bash
# A card of many small files through the program's transfer window, against the engine alone on the same card
# in the same run. The card (20,000 photos of 4.5 KiB in folders of 1,000, and with FILES=n another count)
# and both destinations are in memory, so the figures measure the program and not the disk. For each round:
# - the engine alone (build/ingest_run, two destinations, ASC MHL histories): its wall time and peak memory;
# - the real program under Xvfb with the accessibility layer on (bench/transfer_window_screen.py): Start to the
#   first byte, to the engine's end (the last file of its paper trail written, its histories and the program's
#   own transfer log) and to the window showing the end, and its peak memory above its idle memory;
# - the same with a listener on the accessibility bus, as a screen reader is: the seconds until Close is answered
#   and until the next Ingest window shows, then the resident memory after two re-runs of the card;
# - the same program asked to stop by SIGTERM and by Quit, during the copy and right after it: the seconds
#   until it has ended, its exit code and whether both histories were written.
# Prints the load average beside each round, as the figures depend on it.
#   bench/transfer_window_bench.sh [build folder]     (FILES=n, ROUNDS=n, STOPS=0 to leave out the stops)
set -euo pipefail

build=${1:-build}
for program in "$build/reelwarden" "$build/ingest_run"; do
  [ -x "$program" ] || { echo "transfer_window_bench: build the project first ($program is missing)"; exit 2; }
done
for tool in /usr/bin/time python3 Xvfb xdotool; do
  command -v "$tool" >/dev/null || { echo "transfer_window_bench: $tool is not installed"; exit 2; }
done
here=$(dirname "$0")
files=${FILES:-20000}
rounds=${ROUNDS:-1}

work=$(mktemp -d /dev/shm/transfer-window-bench-XXXXXX)
trap 'rm -rf "$work"' EXIT
card="$work/card"
python3 - "$card" "$files" <<'EOF'
import os, sys
root, count = sys.argv[1], int(sys.argv[2])
for i in range(count):
    folder = os.path.join(root, "DCIM", "%03dCANON" % (100 + i // 1000))
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, "DSC%06d.JPG" % i), "wb") as f:
        f.write(os.urandom(4608))
EOF
echo "card: $files photos of 4.5 KiB, in memory, to 2 destinations in memory"

load() { cut -d ' ' -f 1-3 /proc/loadavg; }
field() { python3 -c 'import json, sys; print(json.loads(sys.argv[1]).get(sys.argv[2]))' "$1" "$2"; }

engine() {
  rm -rf "$work/a" "$work/b"
  mkdir -p "$work/a" "$work/b"
  /usr/bin/time -f '%e %M' -o "$work/engine" \
    "$build/ingest_run" --source "$card" --dest "$work/a" --dest "$work/b" --log ascmhl >/dev/null 2>&1
  rm -rf "$work/a" "$work/b"
  cat "$work/engine"
}

for ((round = 1; round <= rounds; round++)); do
  echo "round $round (load average at its start: $(load))"
  read -r engine_wall engine_peak < <(engine)
  echo "  engine alone:   ${engine_wall} s, peak ${engine_peak} KiB"
  run=$(/usr/bin/python3 "$here/transfer_window_screen.py" "$build/reelwarden" "$card")
  echo "  program:        $run"
  echo "    Start to first byte $(field "$run" first_byte) s (target <= 3 s on a card the window has scanned)"
  echo "    Start to the engine's end $(field "$run" engine_end) s (its last history $(field "$run" histories_end) s)," \
       "to the window's end $(field "$run" window_end) s: the window $(field "$run" window_lag) s after the engine" \
       "(target <= 1 s), $(field "$run" window_after_histories) s after the last history"
  echo "    memory: idle $(field "$run" idle_kib) KiB, peak $(field "$run" peak_above_idle_mib) MiB above it" \
       "(target <= 300 MiB for 20,000 files, 1 GiB for 100,000)"
  echo "    load average now: $(load)"
  run=$(/usr/bin/python3 "$here/transfer_window_screen.py" "$build/reelwarden" "$card" --listen --close --reruns 2)
  echo "  with a screen reader listening: Close answered in $(field "$run" close_seconds) s, the next Ingest" \
       "window showed $(field "$run" ingest_window_seconds) s after Ctrl+I (target <= 1 s each); resident" \
       "memory after the run and its window closed $(field "$run" closed_rss_kib) KiB, then" \
       "$(field "$run" rerun_rss_kib) KiB after each re-run of" \
       "the card, everything already there (target: where the first run left it)"
  [ "${STOPS:-1}" = 0 ] && continue
  for stop in term quit; do
    for at in 1 end; do
      run=$(/usr/bin/python3 "$here/transfer_window_screen.py" "$build/reelwarden" "$card" --settle 0 --stop "$stop" --stop-at "$at")
      when=$([ "$at" = end ] && echo "right after the run" || echo "$at s into the copy")
      echo "  $stop $when: ended after $(field "$run" stop_seconds) s, exit code $(field "$run" exit_code)," \
           "histories written: $(field "$run" histories_written), .part left: $(field "$run" parts_left)" \
           "(load $(load))"
    done
  done
done
