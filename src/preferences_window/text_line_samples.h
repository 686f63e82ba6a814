#pragma once
// The three sample items the Contact sheet page previews its text lines with: a photo, a clip and a
// recording, fixed values that never touch a disk.
#include <array>
#include <string>
#include <string_view>

#include "project/media_item.h"

namespace reelwarden::preferences_window {

using TextLineSamples = std::array<project::MediaItem, 3>;  // photos, video, audio
TextLineSamples text_line_samples();

// The line rendered for the sample of `kind`; below 0 counts as the photo, above 2 as the recording.
std::string text_line_preview(const TextLineSamples& samples, std::string_view line, int kind);

}  // namespace reelwarden::preferences_window
