#pragma once
// What the Ingest window derives from the scanned source before a start: the template error, the transfer
// preview (or the hint why there is none) with its summary, the camera-clock line and the overlap hint.
#include <cstdint>
#include <expected>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "base/media_type.h"
#include "clock/capture_info.h"
#include "clock/clock.h"
#include "clock/time_shift.h"
#include "plan/plan.h"
#include "settings/ingest.h"

namespace reelwarden::ingest_window {

// A sidecar rides with its clip: copied and counted in bytes, but not a media file of its own.
bool is_media_file(const plan::ScannedFile& file);

// The first template of a switched-on media type that does not expand: "{} folder template: {}" or
// "{} Rename as: {}"; empty when all pass.
std::string first_template_error(const settings::IngestSettings& settings);

struct PreviewLine {
    base::MediaType kind = base::MediaType::Photo;
    std::string label;
    std::string files;  // "{count} · {size}"
    std::string folder;
    std::string template_text;
    bool operator==(const PreviewLine&) const = default;
};

struct IngestPreview {
    std::vector<PreviewLine> lines;
    std::uint64_t files = 0;
    std::uint64_t bytes = 0;
    std::uint64_t largest = 0;
    bool operator==(const IngestPreview&) const = default;
};

struct PreviewInput {
    const std::vector<plan::ScannedFile>* files = nullptr;  // the whole scan
    const clock::CaptureMap* captures = nullptr;            // none until the capture dates are read
    const clock::ClockCheck* check = nullptr;
    const clock::TimeShifts* shifts = nullptr;
    settings::IngestSettings settings;
    std::optional<std::filesystem::path> primary;  // none: the folders read as paths below it
    std::filesystem::path source_folder;           // the source path with its subfolder
    std::string source_name;
    settings::ExtensionCase extension_case = settings::ExtensionCase::Keep;
    // A planned folder below the primary spelt as the drive holds it (plan::folder_as_held, which lists the
    // drive), or as written where that is not known; none: plan::folder_as_held itself.
    std::function<std::filesystem::path(const std::filesystem::path& root, const std::filesystem::path& folder)>
        held_spelling;
};

// The preview of what would be copied, or the hint shown in its place.
std::expected<IngestPreview, std::string> ingest_preview(const PreviewInput& input);

// A planned folder as the preview shows it: below a root of more than 32 bytes, "…/<root's name>/<rest>".
std::string folder_display_text(const std::filesystem::path& folder, const std::filesystem::path& root);

// "2 media types · 148 files · 12.4 GB → Primary + Backup"; empty without lines.
std::string preview_summary(const IngestPreview& preview, const std::optional<std::string>& primary_title,
                            const std::optional<std::string>& backup_title);

// How far the capture dates that name the preview's folders are: still to be read (while ExifTool starts,
// and while it reads), read, or the files' own dates since ExifTool is missing.
enum class CaptureDates : std::uint8_t { Reading, Read, FileDates };

// The heading over the preview's folders: "Resolves to (Primary)", and while the capture dates are still to
// be read, that the folders may change.
std::string resolves_to_heading(CaptureDates dates);

// The note under the preview while the capture dates are the files' own; empty title and text otherwise.
struct CaptureDatesNote {
    std::string title;
    std::string text;
    bool operator==(const CaptureDatesNote&) const = default;
};
CaptureDatesNote capture_dates_note(CaptureDates dates);

// The camera-clock line under the source card.
struct ClockLine {
    enum class Kind : std::uint8_t { None, ClockOff, Note };
    Kind kind = Kind::None;
    std::string title;
    std::string text;
    bool operator==(const ClockLine&) const = default;
};
ClockLine clock_line(const clock::ClockCheck& check, const clock::TimeShifts& shifts);

// "{pair}" or "{first pair} (+{n} more)" for cameras whose times don't overlap; empty for none.
std::string overlap_hint(const clock::ClockCheck& check, const clock::TimeShifts& shifts);

}  // namespace reelwarden::ingest_window
