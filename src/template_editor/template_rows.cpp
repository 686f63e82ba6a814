/*
 * Turns a stored media template into the editor's flat row and back, and derives from a row what
 * the editor shows: the matching preset, the previews and the error texts. Folder, name and skip
 * texts reach the other functions through media_template_from_row, so preview, preset match and
 * rule check work on the same trimmed texts. A row is valid when folder, name and folder rules
 * give no error text. Nothing is kept between calls.
 */
#include "template_editor/template_rows.h"

#include <algorithm>
#include <array>
#include <fmt/format.h>
#include <fmt/ranges.h>

#include "base/ascii.h"
#include "base/media_type.h"
#include "base/text.h"
#include "base/utf8_path.h"
#include "plan/glob.h"
#include "plan/pathtpl.h"

namespace reelwarden::template_editor {
namespace {

struct Sample {
    std::string_view filename, ext, model;
};
Sample sample_of(base::MediaType kind) {
    switch (kind) {
        case base::MediaType::Photo: return {"_DSC8983", "ARW", "ILCE-7M3"};
        case base::MediaType::Video: return {"C0001", "MP4", "ILCE-7M3"};
        case base::MediaType::Audio: return {"ZOOM0001", "WAV", "F6"};
    }
    return {"ZOOM0001", "WAV", "F6"};
}

std::string trimmed(std::string_view text) { return std::string(base::text::trim(text)); }

}  // namespace

TemplateRow media_template_to_row(const settings::MediaTemplate& tpl) {
    return TemplateRow{
        .counter_text = plan::pathtpl::counter_text(tpl.counter, tpl.counter_digits),
        .folder = tpl.folder,
        .name = tpl.name,
        .skip_files = tpl.skip_files,
        .skip_folders = tpl.skip_folders,
        .into_folder = tpl.into_folder,
        .structure = tpl.structure,
        .rename = tpl.rename,
        .restart = tpl.restart,
    };
}

settings::MediaTemplate media_template_from_row(const TemplateRow& row, std::uint32_t default_counter,
                                                std::uint32_t default_digits) {
    // Start value and width come from the text together or from the defaults together: "007" gives
    // 7 and 3, an empty text with defaults 1 and 3 gives 1 and 3.
    const auto counter = parse_counter_text(row.counter_text);
    settings::MediaTemplate tpl;
    tpl.structure = row.structure;
    tpl.into_folder = row.into_folder;
    tpl.folder = trimmed(row.folder);
    tpl.rename = row.rename;
    tpl.name = trimmed(row.name);
    tpl.counter = counter ? counter->value : default_counter;
    tpl.counter_digits = counter ? counter->digits : default_digits;
    tpl.restart = row.restart;
    tpl.skip_files = trimmed(row.skip_files);
    tpl.skip_folders = trimmed(row.skip_folders);
    return tpl;
}

std::optional<CounterStart> parse_counter_text(std::string_view text) {
    const std::string digits = trimmed(text);
    // These tests must come before the conversion: nine digits reach at most 999999999, which fits
    // 32 bits, while std::stoul throws on letters or an empty text and would accept a sign.
    if (digits.empty() || digits.size() > settings::MediaTemplate::max_counter_digits ||
        !std::all_of(digits.begin(), digits.end(), base::ascii::is_digit<char>))
        return std::nullopt;
    return CounterStart{static_cast<std::uint32_t>(std::stoul(digits)), static_cast<std::uint32_t>(digits.size())};
}

std::vector<settings::TemplatePreset> preset_rows(const settings::Settings& settings, base::MediaType kind) {
    const settings::MediaTemplates builtin;
    // The built-in entry holds index 0, so saved preset i sits at i + 1; matching_preset_index
    // returns indices into this list.
    std::vector<settings::TemplatePreset> presets{{"Default", base::of_type(builtin, kind)}};
    const auto& saved = base::of_type(settings.ingest.presets, kind);
    presets.insert(presets.end(), saved.begin(), saved.end());
    return presets;
}

std::optional<std::size_t> matching_preset_index(const settings::Settings& settings, const TemplateRow& row,
                                                 base::MediaType kind) {
    const settings::MediaTemplate edited = media_template_from_row(row, 1, 3);
    const std::vector<settings::TemplatePreset> presets = preset_rows(settings, kind);
    // Searching from the end lets a saved preset win over "Default" when both equal the row.
    // Decrementing inside the test gives the body size - 1 down to 0 although the index is
    // unsigned.
    for (std::size_t i = presets.size(); i-- > 0;) {
        settings::MediaTemplate candidate = edited;
        candidate.counter = presets[i].template_.counter;  // the start value never decides a match
        // The digit count still takes part: "005" can match a preset of width 3, "0005" cannot.
        if (candidate == presets[i].template_) return i;
    }
    return std::nullopt;
}

TemplatePreview template_preview(const TemplateRow& row, base::MediaType kind, const std::string& project) {
    return template_preview(row, kind, project, platform::local_date_time_now());
}

TemplatePreview template_preview(const TemplateRow& row, base::MediaType kind, const std::string& project,
                                 const platform::LocalDateTime& now) {
    // Folder and name are worked out independently from here on, so both errors can be set at
    // once.
    const settings::MediaTemplate tpl = media_template_from_row(row, 1, 3);
    const Sample sample = sample_of(kind);
    plan::pathtpl::TemplateContext context(now, project, "100MSDCF");
    context.filename = sample.filename;
    context.ext = sample.ext;
    context.model = sample.model;
    context.source = "Untitled";

    TemplatePreview preview;
    // When the folder is not used, an empty template is expanded in its place, so a mistake in the
    // typed folder raises no error.
    if (const auto folder = plan::pathtpl::expand_folder_template(tpl.into_folder ? tpl.folder : std::string(),
                                                                  context)) {
        std::vector<std::string> components;
        for (const auto& component : *folder) components.push_back(base::utf8_path(component));
        // Added after the expanded template: if that gives no components, the preview shows this
        // entry alone instead of the text for the destination itself.
        if (tpl.structure == settings::FolderStructure::KeepCameraFolders) components.emplace_back("<camera folder>");
        preview.folder_preview = components.empty() ? "(the destination folder)"
                                                    : fmt::format("{}", fmt::join(components, "/"));
    } else {
        preview.folder_error = fmt::format("Folder template: {}.", plan::pathtpl::describe(folder.error()));
    }
    // Without renaming, neither the counter text nor the name template is checked, so they cannot
    // make the row invalid.
    if (!tpl.rename) {
        preview.name_preview = fmt::format("{}.{} (the camera's names)", sample.filename, sample.ext);
    } else if (const auto counter = parse_counter_text(row.counter_text); !counter) {
        // The row's text is parsed again for this test because tpl already holds 1 and 3 in place
        // of an unreadable counter.
        preview.name_error = "The counter must be a number of up to 9 digits.";
    } else {
        context.counter = plan::pathtpl::counter_text(counter->value, counter->digits);
        if (const auto name = plan::pathtpl::expand_name_template(tpl.name, context)) {
            preview.name_preview = fmt::format("{}.{}", *name, sample.ext);
            // Flagged now rather than at every copy: the drive would refuse such a name.
            if (!plan::pathtpl::name_fits(preview.name_preview))
                preview.name_error = fmt::format(
                    "Rename as: {}.", plan::pathtpl::describe(
                                          {plan::pathtpl::PathTemplateError::Kind::NameTooLong, preview.name_preview}));
        } else {
            preview.name_error = fmt::format("Rename as: {}.", plan::pathtpl::describe(name.error()));
        }
    }
    return preview;
}

std::string skip_rules_error_text(const TemplateRow& row) {
    const auto rules = plan::glob::skip_rules_parse(media_template_from_row(row, 1, 3).skip_folders);
    return rules ? std::string() : fmt::format("Ignore folders: {}.", rules.error());
}

bool template_row_is_valid(const TemplateRow& row) {
    // A row does not carry its media kind, so the photo sample and a one-letter project name serve
    // whatever kind it belongs to.
    const TemplatePreview preview = template_preview(row, base::MediaType::Photo, "p");
    return preview.folder_error.empty() && preview.name_error.empty() && skip_rules_error_text(row).empty();
}

project::MediaItem sample_photo_item() {
    // Folder, files, stem and sidecar repeat one base path and have to be changed together.
    project::MediaItem item;
    item.folder = "/Photos";
    item.files = {"/Photos/_DSC9011.ARW", "/Photos/_DSC9011.JPG"};
    item.stem = "_DSC9011";
    item.kind = base::MediaKind::Raw;
    item.sidecar = "/Photos/_DSC9011.xmp";
    item.make = "SONY";
    item.model = "ILCE-7M3";
    item.capture_time = platform::LocalDateTime{2026, 11, 20, 16, 23, 48};
    item.exposure_time = 0.02;
    item.focal_length = 33.0f;
    item.f_number = 8.0f;
    item.iso = 4000;
    return item;
}

}  // namespace reelwarden::template_editor
