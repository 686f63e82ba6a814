#!/bin/bash
# Plays a 10 s 1080p25 H.264 clip with a 01:00:00:00 timecode and stereo PCM through the loupe's
# playback thread at 1x and 2x, the sound going to ALSA's file plugin; ffmpeg's decode rate as baseline.
# Usage: bench/loupe_play_bench.sh [BUILD_DIR]
set -euo pipefail
build=${1:-build}
work=$(mktemp -d)
trap 'rm -rf "$work"; rm -rf "/dev/shm/jack_db-$(id -u)"' EXIT
clip="$work/clip.mov"
ffmpeg -y -v error -nostdin -f lavfi -i testsrc2=size=1920x1080:rate=25:duration=10 \
  -f lavfi -i "sine=frequency=440:sample_rate=48000:duration=10" -ac 2 \
  -c:v libx264 -preset veryfast -g 25 -pix_fmt yuv420p -c:a pcm_s16le -timecode 01:00:00:00 "$clip"
mkdir -p "$work/home"
cat > "$work/home/.asoundrc" <<RC
pcm.!default { type file slave.pcm "null" file "$work/sound.raw" format "raw" }
RC
start=$(date +%s.%N)
ffmpeg -v error -nostdin -i "$clip" -an -f null - 
end=$(date +%s.%N)
echo "{\"baseline\": \"ffmpeg decode\", \"frames\": 250, \"fps\": $(echo "250 / ($end - $start)" | bc -l | cut -c1-7)}"
for speed in 1 2; do  # through the file sink
  HOME="$work/home" "$build/loupe_play" --clip "$clip" --seconds 10 --speed "$speed" 2>/dev/null | grep '^{'
done
"$build/loupe_play" --clip "$clip" --seconds 10 --speed 1 --no-audio 2>/dev/null | grep '^{'
