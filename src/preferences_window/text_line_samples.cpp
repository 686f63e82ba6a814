#include "preferences_window/text_line_samples.h"

#include "preferences_window/number_fields.h"
#include "project/text_lines.h"

namespace reelwarden::preferences_window {
namespace {

const platform::LocalDateTime sample_time{2026, 11, 20, 16, 23, 48};

project::MediaItem photo_sample() {
    project::MediaItem item;
    item.kind = base::MediaKind::Raw;
    item.folder = "/Photos";
    item.files = {"/Photos/_DSC9011.ARW", "/Photos/_DSC9011.JPG"};
    item.sidecar = "/Photos/_DSC9011.xmp";
    item.stem = "_DSC9011";
    item.make = "SONY";
    item.model = "ILCE-7M3";
    item.focal_length = 33.0f;
    item.f_number = 8.0f;
    item.iso = 250;
    item.exposure_time = 0.02;
    item.capture_time = sample_time;
    return item;
}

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
    item.capture_time = sample_time;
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
    item.capture_time = sample_time;
    return item;
}

}  // namespace

TextLineSamples text_line_samples() { return {photo_sample(), video_sample(), audio_sample()}; }

std::string text_line_preview(const TextLineSamples& samples, std::string_view line, int kind) {
    return project::render_text_line(line, samples[static_cast<std::size_t>(clamp_kind(kind))]);
}

}  // namespace reelwarden::preferences_window
