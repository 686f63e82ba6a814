#pragma once
// What the loupe derives from the item it shows: the sound tracks of a recording with their format
// line, and the camera settings a Blackmagic RAW clip recorded, read once in the background.
#include <string>

#include "loupe_window/loupe_audio.h"
#include "media/braw.h"
#include "project/media_item.h"

namespace reelwarden::loupe_window {

// The tracks of an audio item: as many as it names, or its channels when more, at least one; an
// unnamed one is "Track {n}". All shown, none muted or soloed, no peaks yet.
loupe_window::LoupeAudio loupe_audio_tracks(const project::MediaItem& item);

// "48 kHz · 24", "44.1 kHz · 32f": the rate in its shortest decimal form, "f" for float samples.
std::string audio_format_line(const project::MediaItem& item);

// A .braw main file (any letter case, not the bare name ".braw") whose settings were not read yet.
bool needs_clip_info(const project::MediaItem& item);

// Fills only what the item lacks: an aperture of "F2.8" is 2.8, a focal length of "35mm" is 35;
// texts that are no number after that leave the field empty. The item counts as read afterwards.
void apply_clip_info(project::MediaItem& item, const media::BrawClipInfo& info);

}  // namespace reelwarden::loupe_window
