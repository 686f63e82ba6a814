/*
 * Works out the texts shown before a transfer starts, from the settings, the scan and the clock
 * check. ingest_preview narrows the scan by options_keep and the skip rules, plans one folder per
 * remaining file, then has line_for fold each media type into a line and add its sums to the
 * shared totals. A refusal travels back as the unexpected text in place of a preview. clock_line
 * and overlap_hint read the clock check and the shifts and need no preview, while preview_summary
 * takes a finished one.
 */
#include "ingest_window/ingest_preview.h"

#include <algorithm>
#include <array>
#include <map>
#include <string_view>

#include <fmt/format.h>
#include <fmt/ranges.h>

#include "base/count_text.h"
#include "base/format_bytes.h"
#include "base/media_type.h"
#include "base/path_text.h"
#include "base/text.h"
#include "base/utf8_path.h"
#include "clock/clock_text.h"
#include "plan/glob.h"
#include "plan/pathtpl.h"
#include "platform/path_within.h"

namespace reelwarden::ingest_window {
namespace {

// The order here is the order of the preview's lines, and it decides whose template error is
// reported first.
constexpr std::array media_types{base::MediaType::Photo, base::MediaType::Video, base::MediaType::Audio};

std::string_view type_label(base::MediaType type) {
    switch (type) {
        case base::MediaType::Photo: return "Photos";
        case base::MediaType::Video: return "Video";
        case base::MediaType::Audio: return "Audio";
    }
    return "Audio";
}

bool is_photo(base::MediaKind kind) { return kind == base::MediaKind::Raw || kind == base::MediaKind::Jpeg; }

// The Transfer options' choices of what is copied.
bool options_keep(const settings::IngestSettings& settings, const plan::ScannedFile& file) {
    if (!base::of_type(settings.types, base::media_type_of(file.kind))) return false;
    // The filter and lock choices below concern photos alone: a video that is not read-only passes
    // even with LockedFilter::Locked.
    if (!is_photo(file.kind)) return true;
    if (settings.filter == settings::PhotoFilter::Raw && file.kind == base::MediaKind::Jpeg) return false;
    if (settings.filter == settings::PhotoFilter::Jpeg && file.kind == base::MediaKind::Raw) return false;
    if (settings.locked == settings::LockedFilter::Locked && !file.read_only) return false;
    if (settings.locked == settings::LockedFilter::Unlocked && file.read_only) return false;
    return true;
}

// A file whose capture data names no model gets no entry, rather than an empty string.
std::map<std::filesystem::path, std::string> models_of(const clock::CaptureMap& captures) {
    std::map<std::filesystem::path, std::string> models;
    for (const auto& [path, info] : captures)
        if (info.model) models.emplace(path, *info.model);
    return models;
}

using HeldSpelling = std::function<std::filesystem::path(const std::filesystem::path&, const std::filesystem::path&)>;

// Index i has to name the same file in `files` and `folders`. `totals` changes only when a line
// results, so its sums match the lines shown.
std::optional<PreviewLine> line_for(base::MediaType type, const std::vector<plan::ScannedFile>& files,
                                    const std::vector<std::filesystem::path>& folders,
                                    const std::filesystem::path& root, const HeldSpelling& held_spelling,
                                    IngestPreview& totals) {
    std::uint64_t count = 0;
    std::uint64_t bytes = 0;
    std::uint64_t largest = 0;
    std::vector<const std::filesystem::path*> planned;
    for (std::size_t i = 0; i < files.size(); ++i) {
        if (base::media_type_of(files[i].kind) != type) continue;
        // A sidecar adds its bytes and its folder but is not counted; a type with nothing but
        // sidecars therefore ends at the check below, without a line and without touching the
        // totals.
        if (is_media_file(files[i])) ++count;
        bytes += files[i].size;
        largest = std::max(largest, files[i].size);
        planned.push_back(&folders[i]);
    }
    if (count == 0) return std::nullopt;
    // Equal folders have to be neighbours for unique to drop them, and the front one is the folder
    // shown. Three distinct folders read as the first with "(+2 more)".
    std::ranges::stable_sort(planned, [](const auto* a, const auto* b) { return *a < *b; });
    const auto distinct = std::ranges::unique(planned,
                                              [](const auto* a, const auto* b) { return base::paths_equal(*a, *b); });
    planned.erase(distinct.begin(), distinct.end());
    // Spelt as the drive holds it, as the copies take it ("12 DECEMBER" for "12 December").
    std::string folder = folder_display_text(root.empty() ? *planned.front() : held_spelling(root, *planned.front()),
                                             root);
    if (planned.size() > 1) folder = fmt::format("{}  (+{} more)", folder, planned.size() - 1);
    totals.files += count;
    totals.bytes += bytes;
    totals.largest = std::max(totals.largest, largest);
    const std::string_view label = type_label(type);
    return PreviewLine{.kind = type,
                       .label = std::string(label),
                       .files = fmt::format("{} \u00b7 {}", count, base::format_bytes(bytes)),
                       .folder = std::move(folder),
                       .template_text = fmt::format("{} template", label)};
}

template <class Finding>
bool is_finding(const clock::ClockFinding& finding) {
    return std::holds_alternative<Finding>(finding);
}

bool is_timecode_finding(const clock::ClockFinding& finding) {
    return is_finding<clock::TimecodeOutlier>(finding) || is_finding<clock::TimecodeHourOffset>(finding);
}

// Defined by exclusion: a further kind of finding in ClockFinding counts as a clock that is off
// until it is named here.
bool is_clock_off(const clock::ClockFinding& finding) {
    return !is_timecode_finding(finding) && !is_finding<clock::FileDatesOnly>(finding);
}

// A camera without an entry counts as unshifted, the same as one with an entry of 0.
std::int64_t shift_of(const clock::TimeShifts& shifts, const clock::ClockGroup& group) {
    const auto found = shifts.find(group.camera());
    return found == shifts.end() ? 0 : found->second;
}

}  // namespace

// Goes by the path and not by file.kind, which line_for uses to place a file under its type.
bool is_media_file(const plan::ScannedFile& file) { return base::media_kind_of_path(file.path.path()).has_value(); }

// Tries the templates on a sample context, so no scan is needed. Within a type the folder template
// is tried before the name.
std::string first_template_error(const settings::IngestSettings& settings) {
    const plan::pathtpl::TemplateContext sample = plan::pathtpl::sample_template_context();
    for (const base::MediaType type : media_types) {
        if (!base::of_type(settings.types, type)) continue;
        const settings::MediaTemplate& tpl = base::of_type(settings.templates, type);
        const std::string_view label = type_label(type);
        // With into_folder off, tpl.folder is not read, so an error left in it goes unreported;
        // the same holds for tpl.name while rename is off.
        if (auto folder = plan::pathtpl::expand_folder_template(tpl.into_folder ? tpl.folder : "", sample); !folder)
            return fmt::format("{} folder template: {}", label, plan::pathtpl::describe(folder.error()));
        if (!tpl.rename) continue;
        if (auto name = plan::pathtpl::expand_name_template(tpl.name, sample); !name)
            return fmt::format("{} Rename as: {}", label, plan::pathtpl::describe(name.error()));
    }
    return {};
}

std::expected<IngestPreview, std::string> ingest_preview(const PreviewInput& input) {
    const settings::IngestSettings& settings = input.settings;
    const std::vector<plan::ScannedFile>& all = *input.files;
    clock::ShiftedTimes shifted;
    std::optional<std::map<std::filesystem::path, std::string>> models;
    // `check` and `shifts` are dereferenced here without a test of their own: a caller that sets
    // `captures` has to set both as well.
    if (input.captures) {
        shifted = clock::apply_time_shift(all, *input.captures, *input.check, *input.shifts);
        models = models_of(*input.captures);
    } else {
        // Set but empty: the request carries a map of models in either case, here one without
        // entries.
        models.emplace();
    }
    std::vector<plan::ScannedFile> kept;
    for (const plan::ScannedFile& file : all)
        if (options_keep(settings, file)) kept.push_back(file);
    kept = plan::glob::apply_skip_rules(std::move(kept), input.source_folder, settings.templates);
    // Asked before the kept list, which is empty too for an empty source and would put the blame
    // on the Transfer options.
    if (all.empty()) return std::unexpected(std::string("No photos, video or audio on this source."));
    if (kept.empty()) return std::unexpected(std::string("Nothing to copy with these Transfer options."));

    // Without a primary the folders read as they lie below it: the "…" form belongs to a long primary path.
    const std::filesystem::path root = input.primary.value_or(std::filesystem::path());
    const plan::PlanRequest request{.primary_root = root,
                                    .photos = settings.templates.photos,
                                    .video = settings.templates.video,
                                    .audio = settings.templates.audio,
                                    .project = settings.project,
                                    .source_name = input.source_name,
                                    .camera_models = std::move(models),
                                    .incremental = settings.incremental,
                                    .extension_case = input.extension_case};
    // The folders are matched to the kept files by index in line_for, so `kept` must not be
    // reordered or filtered again from here on.
    auto folders = plan::plan_destination_folders(kept, shifted.times, request);
    if (!folders) return std::unexpected(fmt::format("Folder template: {}", plan::pathtpl::describe(folders.error())));
    // Refused as Start would refuse it; a camera model only once the capture data that holds it is read.
    if (auto refused = plan::first_name_refusal(kept, shifted.times, request);
        refused && (input.captures || refused->token != "model"))
        return std::unexpected(fmt::format("Rename as: {}", plan::pathtpl::describe(*refused)));
    // Calling an empty std::function would throw, hence the fallback.
    const HeldSpelling spelt = input.held_spelling ? input.held_spelling : HeldSpelling(plan::folder_as_held);
    IngestPreview preview;
    // line_for adds to the totals in `preview` itself, while the line it returns is appended here;
    // a type without media files leaves both as they were.
    for (const base::MediaType type : media_types)
        if (auto line = line_for(type, kept, *folders, root, spelt, preview)) preview.lines.push_back(std::move(*line));
    return preview;
}

// Shortening needs both a root of more than 32 bytes in UTF-8 and a folder inside it. With the
// root "/run/media/user/Primary Archive Disk", 36 bytes, the folder 2024/May below it reads
// "…/Primary Archive Disk/2024/May"; a folder outside the root keeps its whole path.
std::string folder_display_text(const std::filesystem::path& folder, const std::filesystem::path& root) {
    const auto below = platform::rest_within(folder, root);
    if (base::utf8_path(root).size() <= 32 || !below) return base::display_path(folder);
    std::filesystem::path shown = base::path_from_utf8("\u2026");
    shown /= base::path_from_utf8(base::file_name_or_path(root));
    shown /= *below;
    return base::display_path(shown);
}

std::string preview_summary(const IngestPreview& preview, const std::optional<std::string>& primary_title,
                            const std::optional<std::string>& backup_title) {
    if (preview.lines.empty()) return {};
    const std::string types = preview.lines.size() == 1 ? std::string("1 media type")
                                                        : fmt::format("{} media types", preview.lines.size());
    std::string destinations;
    // A backup is named only beside a primary; its title alone adds nothing.
    if (primary_title) {
        destinations = fmt::format(" \u2192 {}", *primary_title);
        if (backup_title) destinations += fmt::format(" + {}", *backup_title);
    }
    return fmt::format("{} \u00b7 {} \u00b7 {}{}", types, base::files_count_text(preview.files),
                       base::format_bytes(preview.bytes), destinations);
}

std::string resolves_to_heading(CaptureDates dates) {
    if (dates == CaptureDates::Reading) return "Resolves to (Primary) \u00b7 may change once capture dates are read";
    return "Resolves to (Primary)";
}

CaptureDatesNote capture_dates_note(CaptureDates dates) {
    if (dates != CaptureDates::FileDates) return {};
    return {"ExifTool is missing", "Capture dates are the files' own dates."};
}

// The first stage that yields something wins: shifts in use, a clock that is off, a timecode
// finding, then file dates only. Each stage looks through the groups before the next begins, so a
// clock that is off in the last group outranks a timecode finding in the first.
ClockLine clock_line(const clock::ClockCheck& check, const clock::TimeShifts& shifts) {
    std::vector<std::string> shifted;
    for (const clock::ClockGroup& group : check.groups)
        if (const std::int64_t shift = shift_of(shifts, group); shift != 0)
            shifted.push_back(
                fmt::format("{} {}{}", group.label, shift < 0 ? "\u2212" : "+", clock::duration_words(shift)));
    if (!shifted.empty())
        return {ClockLine::Kind::Note, "Times shifted", fmt::format("{}", fmt::join(shifted, " \u00b7 "))};

    const clock::ClockGroup* first_off = nullptr;
    const clock::ClockFinding* first_finding = nullptr;
    std::size_t off_groups = 0;
    for (const clock::ClockGroup& group : check.groups) {
        const auto found = std::ranges::find_if(group.findings, is_clock_off);
        if (found == group.findings.end()) continue;
        // Counts groups, not findings: a group with two such findings adds one, and three such
        // groups give "(+2 more)". The pointers lead into check.groups, which stays unchanged
        // throughout.
        if (++off_groups == 1) first_off = &group, first_finding = &*found;
    }
    if (first_off) {
        const std::string more = off_groups > 1 ? fmt::format(" (+{} more)", off_groups - 1) : std::string();
        return {ClockLine::Kind::ClockOff, "Clock looks off",
                fmt::format("{} \u00b7 {}{}", first_off->label,
                            clock::clock_summary_text(*first_finding, first_off->noun), more)};
    }
    for (const clock::ClockGroup& group : check.groups)
        if (const auto found = std::ranges::find_if(group.findings, is_timecode_finding); found != group.findings.end())
            return {ClockLine::Kind::Note, "Timecode off the clock",
                    fmt::format("{} \u00b7 {}", group.label, clock::clock_summary_text(*found, group.noun))};
    for (const clock::ClockGroup& group : check.groups) {
        if (std::ranges::none_of(group.findings, is_finding<clock::FileDatesOnly>)) continue;
        // Counts the group's files, not its findings. The plural is a plain "s": with the noun
        // "clip", one file reads "1 clip" and three read "3 clips".
        const std::string count = group.files.size() == 1 ? fmt::format("1 {}", group.noun)
                                                          : fmt::format("{} {}s", group.files.size(), group.noun);
        return {ClockLine::Kind::Note, "Times from file dates only",
                fmt::format("{} with no clock metadata \u00b7 check the device's clock", count)};
    }
    return {};
}

std::string overlap_hint(const clock::ClockCheck& check, const clock::TimeShifts& shifts) {
    const auto gaps = clock::suggest_time_shift(check, shifts);
    if (gaps.empty()) return {};
    // Only the first gap is spelt out; with three gaps, "(+2 more)" follows it.
    std::string text = clock::capture_range_text(gaps.front(), check);
    if (gaps.size() > 1) text = fmt::format("{} (+{} more)", text, gaps.size() - 1);
    return text;
}

}  // namespace reelwarden::ingest_window
