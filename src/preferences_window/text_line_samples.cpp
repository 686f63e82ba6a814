/*
 * Supplies three made-up media items and renders a contact sheet text line against one of them.
 * The items sit in the order photo, video, audio, which is the order of the kind numbers that
 * clamp_kind lets through, so a kind serves directly as an index. The caller holds the array and
 * passes it to each preview, so the items need not be built again for every line.
 */
#include "preferences_window/text_line_samples.h"

#include "preferences_window/number_fields.h"
#include "project/text_lines.h"
#include "template_editor/template_rows.h"

namespace reelwarden::preferences_window {
namespace {

// The template editor's sample photo, at the ISO this page's samples show.
project::MediaItem photo_sample() {
    // Everything but the ISO comes from the template editor, so a change to its sample shows here
    // too.
    project::MediaItem item = template_editor::sample_photo_item();
    item.iso = 250;
    return item;
}

// Shares scene "12A" and take "3" with the audio sample, whose timecode starts a little earlier,
// at 16:24:05:00 against 16:24:08:12.
project::MediaItem video_sample() {
    project::MediaItem item;
    item.kind = base::MediaKind::Video;
    item.folder = "/Video";
    item.files = {"/Video/A001_11201624_C003.braw"};
    item.sidecar = "/Video/A001_11201624_C003.xmp";
    item.stem = "A001_11201624_C003";
    item.model = "Pocket Cinema Camera 6K Pro";
    item.iso = 400;
    item.scene = "12A";
    item.take = "3";
    item.start_timecode = "16:24:08:12";
    item.shutter_angle = "180\u00B0";
    item.frame_rate = 24;
    item.resolution = project::PixelSize{6144, 3456};
    item.duration = 48;
    item.capture_time = photo_sample().capture_time;  // all three taken at one moment
    return item;
}

project::MediaItem audio_sample() {
    project::MediaItem item;
    item.kind = base::MediaKind::Audio;
    item.folder = "/Audio";
    item.files = {"/Audio/ZOOM0042.WAV"};
    item.sidecar = "/Audio/ZOOM0042.xmp";
    item.stem = "ZOOM0042";
    item.scene = "12A";
    item.take = "3";
    item.start_timecode = "16:24:05:00";
    item.duration = 72;
    item.sample_rate = 48000;
    item.bit_depth = project::BitDepth{32, true};
    item.channels = 6;
    item.circled = true;
    item.capture_time = photo_sample().capture_time;  // all three taken at one moment
    return item;
}

}  // namespace

TextLineSamples text_line_samples() { return {photo_sample(), video_sample(), audio_sample()}; }

std::string text_line_preview(const TextLineSamples& samples, std::string_view line, int kind) {
    // The clamp keeps the index within the three samples: -1 renders the photo and 7 the
    // recording.
    return project::render_text_line(line, samples[static_cast<std::size_t>(clamp_kind(kind))]);
}

}  // namespace reelwarden::preferences_window
