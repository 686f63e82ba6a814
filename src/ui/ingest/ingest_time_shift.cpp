// The Shift times popup: one row per camera, the edits while it is open, the shifts in force after Done.
#include <fmt/format.h>
#include <fmt/ranges.h>

#include "clock/clock_text.h"
#include "clock/time_shift_text.h"
#include "desktop/qt_text.h"
#include "ingest_window/ingest_preview.h"
#include "platform/civil_time.h"
#include "ui/ingest/ingest_handlers.h"
#include "ui/ingest/ingest_ui.h"

namespace reelwarden::ui::ingest {
namespace {

// Runs the popup that corrects camera clocks, on three maps from camera to seconds, where a
// missing camera counts as 0. Opening copies the shifts in force into the edits, the row handlers
// change only the edits, and Done writes them back to the shifts in force and to the remembered
// ones. Each handler finds its camera by row number, so the rows must stay in the order of the
// scan's groups. The texts of a row are worked out again from the edits, the scan and the current
// options and Primary, whenever its shift changes.
std::int64_t shift_in(const clock::TimeShifts& shifts, const clock::ClockGroup& group) {
    const auto found = shifts.find(group.camera());
    return found == shifts.end() ? 0 : found->second;
}

}  // namespace

// The handlers take a weak pointer because the IngestUi owns the host that holds this window
// state; a shared one would keep the controller alive through its own window.
void IngestTimeShift::install_handlers(IngestWindowState& w, const std::weak_ptr<IngestUi>& self) {
    w.on_open_time_shift = weakly(self, &IngestUi::time_shift, &IngestTimeShift::open_time_shift);
    w.on_shift_minutes = weakly(self, &IngestUi::time_shift, &IngestTimeShift::shift_minutes);
    w.on_shift_first_file = weakly(self, &IngestUi::time_shift, &IngestTimeShift::shift_first_file);
    w.on_use_suggested_shift = weakly(self, &IngestUi::time_shift, &IngestTimeShift::use_suggested_shift);
    w.on_clear_shifts = weakly(self, &IngestUi::time_shift, &IngestTimeShift::clear_shifts);
    w.on_close_time_shift = weakly(self, &IngestUi::time_shift, &IngestTimeShift::close_time_shift);
}

void IngestTimeShift::drop_time_shift_popup() {
    time_shift_edits_.clear();
    ui_.window().set_time_shift_open(false);
    ui_.window().time_shift_groups().set_rows({});
}

// Empty while the source has no scan, so callers test it first. The result is a reference: a group
// or capture record reached through it is good only as long as the source card keeps that scan.
const std::optional<SourceScan>& IngestTimeShift::scan() const { return source_card_.source_scan(); }

// The remembered shifts stay, which is what lets recall_shifts bring them back when the same
// camera turns up in the next source.
void IngestTimeShift::forget_shifts() {
    time_shifts_.clear();
    drop_time_shift_popup();
}

// Writes straight into the shifts in force, not the edits. Cameras with nothing remembered keep
// what they have.
void IngestTimeShift::recall_shifts(const clock::ClockCheck& check) {
    for (const clock::ClockGroup& group : check.groups)
        if (const auto remembered = remembered_shifts_.find(group.camera()); remembered != remembered_shifts_.end())
            time_shifts_[group.camera()] = remembered->second;
}

void IngestTimeShift::open_time_shift() {
    // Without the capture dates there is nothing to shift, so the popup stays closed and the
    // status line says why.
    if (!scan() || !scan()->captures) {
        ui_.window().set_status_text(QStringLiteral("Reading the capture dates\u2026 try again in a moment."));
        return;
    }
    // Working on a copy is what makes cancelling possible: the shifts in force do not move until
    // Done.
    time_shift_edits_ = time_shifts_;
    time_shift_rows();
    ui_.window().set_time_shift_open(true);
}

// Builds all rows anew from the edits, which also drops half-typed texts and error messages. With
// no scan the list becomes empty.
void IngestTimeShift::time_shift_rows() {
    std::vector<TimeShiftGroup> rows;
    if (scan())
        for (const clock::ClockGroup& group : scan()->check.groups) rows.push_back(time_shift_row(group, nullptr));
    ui_.window().time_shift_groups().set_rows(std::move(rows));
}

// Gives the overlap lines of one group and the shift to suggest for it. Needs a scan and an index
// within its groups; neither is checked here.
std::pair<std::vector<std::string>, std::optional<std::int64_t>> IngestTimeShift::group_shift_hints(
    std::size_t index) const {
    const clock::ClockCheck& check = scan()->check;
    const clock::ClockGroup& group = check.groups[index];
    std::vector<std::string> lines;
    std::optional<std::int64_t> first_value;
    for (const clock::GroupGap& gap : clock::suggest_time_shift(check, time_shifts_)) {
        // A gap names two groups. The line shows the other group's time range, and gaps that do
        // not involve this group are skipped.
        const bool earlier = gap.earlier_group == index;
        if (!earlier && gap.later_group != index) continue;
        const clock::ClockGroup& other = check.groups[earlier ? gap.later_group : gap.earlier_group];
        lines.push_back(earlier ? clock::overlap_line(other.label, gap.later_start, gap.later_end)
                                : clock::overlap_line(other.label, gap.earlier_start, gap.earlier_end));
        // The gap's shift is meant for the earlier group, so the later one gets it with the sign
        // turned. Only the first gap sets the value; further ones just add lines.
        if (!first_value) first_value = earlier ? gap.suggested_shift : -gap.suggested_shift;
    }
    // The clock check's own suggestion (the camera's zone) comes first.
    std::optional<std::int64_t> suggestion = group.zone_shift;
    // The gaps were worked out with the shifts in force, so their value comes on top of these.
    // With 600 in force and a gap of 3600, the earlier group is offered 4200 and the later one 600
    // - 3600 = -3000.
    if (!suggestion && first_value) suggestion = shift_in(time_shifts_, group) + *first_value;
    return {std::move(lines), suggestion};
}

const clock::CaptureInfo* IngestTimeShift::first_file_capture(const clock::ClockGroup& group) const {
    if (group.files.empty() || !scan()->captures) return nullptr;
    // The group holds indices into the scan's files, while the captures are keyed by path, hence
    // the two steps.
    const auto found = scan()->captures->find(scan()->files[group.files.front()].path);
    return found == scan()->captures->end() ? nullptr : &found->second;
}

// Gives nothing only for a group without files or times. When no folder can be worked out, the
// date text is returned alone.
std::optional<std::string> IngestTimeShift::time_shift_first_file(const clock::ClockGroup& group,
                                                                  std::int64_t shift) const {
    if (group.files.empty() || group.times.empty()) return std::nullopt;
    const platform::LocalDateTime first = group.times.front();
    const plan::ScannedFile& file = scan()->files[group.files.front()];
    // The edit belongs to the camera; this turns it into the shift of this one file.
    // shift_first_file goes the other way with camera_shift, so the two must stay a pair.
    shift = clock::file_shift(group, first_file_capture(group), shift);
    std::string text = clock::first_file_text(first, shift);
    const auto shifted = platform::add_seconds(first, shift);
    if (!shifted) return text;
    const settings::IngestSettings collected = options_.collect_settings();
    const std::filesystem::path root = destinations_.primary().value_or(std::filesystem::path());
    // Plans this single file with the options as they stand in the window, so the folder shown
    // follows the same templates as an ingest. With no Primary the root is an empty path.
    const plan::PlanRequest request{
        .primary_root = root,
        .photos = collected.templates.photos,
        .video = collected.templates.video,
        .audio = collected.templates.audio,
        .project = collected.project,
        .source_name = source_card_.source() ? source_short_name(*source_card_.source()) : std::string(),
        .incremental = collected.incremental,
        .extension_case = ui_.settings().preferences.extension_case};
    const auto folders = plan::plan_destination_folders({file}, {{file.path.path(), *shifted}}, request);
    if (!folders || folders->empty()) return text;
    const std::string folder = ingest_window::folder_display_text(folders->front(), root);
    return folder.empty() ? text : fmt::format("{} \u00b7 {}", text, folder);
}

// With `previous` the typed fields are carried over as they are, so the text is not rewritten
// under the user's cursor; without it they are filled from the edit.
TimeShiftGroup IngestTimeShift::time_shift_row(const clock::ClockGroup& group, const TimeShiftGroup* previous) const {
    const std::int64_t shift = shift_in(time_shift_edits_, group);
    TimeShiftGroup row;
    row.title = desktop::qt_text(group.serial ? fmt::format("{} \u00b7 {}", group.label, *group.serial) : group.label);
    std::vector<std::string> findings;
    for (const clock::ClockFinding& finding : group.findings)
        findings.push_back(clock::clock_summary_text(finding, group.noun));
    row.findings = desktop::qt_text(fmt::format("{}", fmt::join(findings, "\n")));
    // Gets the index from the address, so `group` must be an element of the scan's own list. A
    // copy of a group would give a meaningless index.
    const std::size_t index = static_cast<std::size_t>(&group - scan()->check.groups.data());
    const auto [lines, suggestion] = group_shift_hints(index);
    row.overlaps = desktop::qt_text(fmt::format("{}", fmt::join(lines, "\n")));
    if (suggestion) row.suggested = desktop::qt_text(clock::suggested_shift_text(*suggestion));
    row.first_file = desktop::qt_text(time_shift_first_file(group, shift).value_or(""));
    if (previous) {
        row.days = previous->days;
        row.hours = previous->hours;
        row.minutes = previous->minutes;
        row.first_file_at = previous->first_file_at;
    } else {
        const clock::ShiftParts parts = clock::shift_parts(shift);
        row.days = desktop::qt_text(parts.days);
        row.hours = desktop::qt_text(parts.hours);
        row.minutes = desktop::qt_text(parts.minutes);
    }
    return row;
}

// Returns a copy of the row, which reaches the window only through set_row, and a pointer into the
// scan. A negative row counts as 0; a row beyond the list or the groups gives nothing.
std::optional<IngestTimeShift::EditedRow> IngestTimeShift::edited_row(int row) const {
    const auto index = static_cast<std::size_t>(std::max(row, 0));
    const auto& rows = ui_.window().time_shift_groups().rows();
    if (index >= rows.size() || !scan() || index >= scan()->check.groups.size()) return std::nullopt;
    return EditedRow{static_cast<int>(index), rows[index], &scan()->check.groups[index]};
}

void IngestTimeShift::shift_minutes(int row, const QString& days, const QString& hours, const QString& minutes) {
    auto edited = edited_row(row);
    if (!edited) return;
    TimeShiftGroup& typed = edited->row;
    typed.days = days;
    typed.hours = hours;
    typed.minutes = minutes;
    // The date typed earlier belongs to another shift, so it goes before the row is rebuilt from
    // these fields.
    typed.first_file_at.clear();
    const clock::ClockGroup& group = *edited->group;
    if (const auto shift = clock::shift_from_parts(desktop::utf8_text(days), desktop::utf8_text(hours),
                                                   desktop::utf8_text(minutes))) {
        time_shift_edits_[group.camera()] = *shift;
        typed = time_shift_row(group, &typed);
    } else {
        // The edit keeps its last good value, so Done after a bad entry applies that one.
        typed.error = QStringLiteral("Whole numbers only, e.g. -1");
    }
    ui_.window().time_shift_groups().set_row(edited->index, std::move(typed));
}

void IngestTimeShift::shift_first_file(int row, const QString& text) {
    auto edited = edited_row(row);
    if (!edited) return;
    TimeShiftGroup& typed = edited->row;
    typed.first_file_at = text;
    const clock::ClockGroup& group = *edited->group;
    const auto time = clock::parse_date_time_text(desktop::utf8_text(text));
    // A text that is no full date yet, or a group without times, leaves the edit alone; the row
    // just keeps what was typed.
    if (time && !group.times.empty()) {
        time_shift_edits_[group.camera()] = clock::camera_shift(group, first_file_capture(group),
                                                                clock::shift_to(group.times.front(), *time));
        // No previous row is passed, so days, hours and minutes are filled from the new shift.
        // That leaves the date field empty, and the typed text is put back after it.
        typed = time_shift_row(group, nullptr);
        typed.first_file_at = text;
    }
    ui_.window().time_shift_groups().set_row(edited->index, std::move(typed));
}

void IngestTimeShift::use_suggested_shift(int row) {
    row = std::max(row, 0);
    if (!scan() || static_cast<std::size_t>(row) >= scan()->check.groups.size()) return;
    const auto [lines, suggestion] = group_shift_hints(static_cast<std::size_t>(row));
    if (!suggestion) return;
    // Replaces the edit instead of adding to it, since the suggestion already includes the shift
    // in force: using 4200 twice still gives 4200.
    time_shift_edits_[scan()->check.groups[static_cast<std::size_t>(row)].camera()] = *suggestion;
    time_shift_rows();
}

// Empties the edits only. Done then makes it count, and also forgets the shifts of this scan's
// cameras.
void IngestTimeShift::clear_shifts() {
    time_shift_edits_.clear();
    time_shift_rows();
}

void IngestTimeShift::close_time_shift(bool apply) {
    if (apply) {
        const clock::TimeShifts edits = time_shift_edits_;
        if (scan())
            for (const clock::ClockGroup& group : scan()->check.groups) {
                // Walks the scan's groups, not the edits, so a camera missing from the edits reads
                // as 0 and is forgotten too. Cameras of other sources keep their remembered
                // shifts.
                const std::int64_t shift = shift_in(edits, group);
                if (shift != 0)
                    remembered_shifts_[group.camera()] = shift;
                else
                    remembered_shifts_.erase(group.camera());
            }
        time_shifts_.clear();
        // Zeros are left out: edits of 3600 for one camera and 0 for another leave one entry in
        // force.
        for (const auto& [camera, shift] : edits)
            if (shift != 0) time_shifts_[camera] = shift;
    }
    // After a cancel the edits stay behind harmlessly, as the next opening overwrites them.
    ui_.window().set_time_shift_open(false);
    ui_.refresh();
}

}  // namespace reelwarden::ui::ingest
