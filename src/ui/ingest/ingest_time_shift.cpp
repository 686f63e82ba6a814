// The Shift times popup: one row per camera, the edits while it is open, the shifts in force after Done.
#include <fmt/format.h>
#include <fmt/ranges.h>

#include "base/civil_time.h"
#include "clock/clock_text.h"
#include "clock/time_shift_text.h"
#include "plan/ingest_preview.h"
#include "ui/ingest/ingest_text.h"
#include "ui/ingest/ingest_ui.h"

namespace reelwarden::ui {
namespace {

std::int64_t shift_in(const clock::TimeShifts& shifts, const clock::ClockGroup& group) {
    const auto found = shifts.find(group.camera());
    return found == shifts.end() ? 0 : found->second;
}

}  // namespace

void IngestUi::drop_time_shift_popup() {
    time_shift_edits_.clear();
    window().set_time_shift_open(false);
    window().time_shift_groups().set_rows({});
}

void IngestUi::open_time_shift() {
    if (!source_scan_ || !source_scan_->captures) {
        window().set_status_text(QStringLiteral("Reading the capture dates\u2026 try again in a moment."));
        return;
    }
    time_shift_edits_ = time_shifts_;
    time_shift_rows();
    window().set_time_shift_open(true);
}

void IngestUi::time_shift_rows() {
    std::vector<TimeShiftGroup> rows;
    if (source_scan_)
        for (const clock::ClockGroup& group : source_scan_->check.groups) rows.push_back(time_shift_row(group, nullptr));
    window().time_shift_groups().set_rows(std::move(rows));
}

std::pair<std::vector<std::string>, std::optional<std::int64_t>> IngestUi::group_shift_hints(std::size_t index) const {
    const clock::ClockCheck& check = source_scan_->check;
    const clock::ClockGroup& group = check.groups[index];
    std::vector<std::string> lines;
    std::optional<std::int64_t> first_value;
    for (const clock::GroupGap& gap : clock::suggest_time_shift(check, time_shifts_)) {
        const bool earlier = gap.earlier_group == index;
        if (!earlier && gap.later_group != index) continue;
        const clock::ClockGroup& other = check.groups[earlier ? gap.later_group : gap.earlier_group];
        lines.push_back(earlier ? clock::overlap_line(other.label, gap.later_start, gap.later_end)
                                : clock::overlap_line(other.label, gap.earlier_start, gap.earlier_end));
        if (!first_value) first_value = earlier ? gap.suggested_shift : -gap.suggested_shift;
    }
    // The clock check's own suggestion (the camera's zone) comes first.
    std::optional<std::int64_t> suggestion = group.zone_shift;
    if (!suggestion && first_value) suggestion = shift_in(time_shifts_, group) + *first_value;
    return {std::move(lines), suggestion};
}

std::optional<std::string> IngestUi::time_shift_first_file(const clock::ClockGroup& group, std::int64_t shift) const {
    if (group.files.empty() || group.times.empty()) return std::nullopt;
    const LocalDateTime first = group.times.front();
    std::string text = clock::first_file_text(first, shift);
    const auto shifted = add_seconds(first, shift);
    if (!shifted) return text;
    const IngestSettings collected = collect_settings();
    const plan::ScannedFile& file = source_scan_->files[group.files.front()];
    const std::filesystem::path root = primary_.value_or(std::filesystem::path());
    const plan::PlanRequest request{.primary_root = root,
                                    .photos = collected.templates.photos,
                                    .video = collected.templates.video,
                                    .audio = collected.templates.audio,
                                    .project = collected.project,
                                    .source_name = source_ ? source_short_name(*source_) : std::string(),
                                    .incremental = collected.incremental,
                                    .extension_case = settings_->preferences.extension_case};
    const auto folders = plan::plan_destination_folders({file}, {{file.path.path(), *shifted}}, request);
    if (!folders || folders->empty()) return text;
    const std::string folder = plan::folder_display_text(folders->front(), root);
    return folder.empty() ? text : fmt::format("{} \u00b7 {}", text, folder);
}

TimeShiftGroup IngestUi::time_shift_row(const clock::ClockGroup& group, const TimeShiftGroup* previous) const {
    const std::int64_t shift = shift_in(time_shift_edits_, group);
    TimeShiftGroup row;
    row.title = q(group.serial ? fmt::format("{} \u00b7 {}", group.label, *group.serial) : group.label);
    std::vector<std::string> findings;
    for (const clock::ClockFinding& finding : group.findings) findings.push_back(clock::clock_summary_text(finding, group.noun));
    row.findings = q(fmt::format("{}", fmt::join(findings, "\n")));
    const std::size_t index = static_cast<std::size_t>(&group - source_scan_->check.groups.data());
    const auto [lines, suggestion] = group_shift_hints(index);
    row.overlaps = q(fmt::format("{}", fmt::join(lines, "\n")));
    if (suggestion) row.suggested = q(clock::suggested_shift_text(*suggestion));
    row.first_file = q(time_shift_first_file(group, shift).value_or(""));
    if (previous) {
        row.days = previous->days;
        row.hours = previous->hours;
        row.minutes = previous->minutes;
        row.first_file_at = previous->first_file_at;
    } else {
        const clock::ShiftParts parts = clock::shift_parts(shift);
        row.days = q(parts.days);
        row.hours = q(parts.hours);
        row.minutes = q(parts.minutes);
    }
    return row;
}

std::optional<IngestUi::EditedRow> IngestUi::edited_row(int row) const {
    const auto index = static_cast<std::size_t>(std::max(row, 0));
    const auto& rows = window().time_shift_groups().rows();
    if (index >= rows.size() || !source_scan_ || index >= source_scan_->check.groups.size()) return std::nullopt;
    return EditedRow{static_cast<int>(index), rows[index], &source_scan_->check.groups[index]};
}

void IngestUi::shift_minutes(int row, const QString& days, const QString& hours, const QString& minutes) {
    auto edited = edited_row(row);
    if (!edited) return;
    TimeShiftGroup& typed = edited->row;
    typed.days = days;
    typed.hours = hours;
    typed.minutes = minutes;
    typed.first_file_at.clear();
    const clock::ClockGroup& group = *edited->group;
    if (const auto shift = clock::shift_from_parts(days.toStdString(), hours.toStdString(), minutes.toStdString())) {
        time_shift_edits_[group.camera()] = *shift;
        typed = time_shift_row(group, &typed);
    } else {
        typed.error = QStringLiteral("Whole numbers only, e.g. -1");
    }
    window().time_shift_groups().set_row(edited->index, std::move(typed));
}

void IngestUi::shift_first_file(int row, const QString& text) {
    auto edited = edited_row(row);
    if (!edited) return;
    TimeShiftGroup& typed = edited->row;
    typed.first_file_at = text;
    const clock::ClockGroup& group = *edited->group;
    const auto time = clock::parse_date_time_text(text.toStdString());
    if (time && !group.times.empty()) {
        time_shift_edits_[group.camera()] = clock::shift_to(group.times.front(), *time);
        typed = time_shift_row(group, nullptr);
        typed.first_file_at = text;
    }
    window().time_shift_groups().set_row(edited->index, std::move(typed));
}

void IngestUi::use_suggested_shift(int row) {
    row = std::max(row, 0);
    if (!source_scan_ || static_cast<std::size_t>(row) >= source_scan_->check.groups.size()) return;
    const auto [lines, suggestion] = group_shift_hints(static_cast<std::size_t>(row));
    if (!suggestion) return;
    time_shift_edits_[source_scan_->check.groups[static_cast<std::size_t>(row)].camera()] = *suggestion;
    time_shift_rows();
}

void IngestUi::clear_shifts() {
    time_shift_edits_.clear();
    time_shift_rows();
}

void IngestUi::close_time_shift(bool apply) {
    if (apply) {
        const clock::TimeShifts edits = time_shift_edits_;
        if (source_scan_)
            for (const clock::ClockGroup& group : source_scan_->check.groups) {
                const std::int64_t shift = shift_in(edits, group);
                if (shift != 0)
                    remembered_shifts_[group.camera()] = shift;
                else
                    remembered_shifts_.erase(group.camera());
            }
        time_shifts_.clear();
        for (const auto& [camera, shift] : edits)
            if (shift != 0) time_shifts_[camera] = shift;
    }
    window().set_time_shift_open(false);
    refresh();
}

}  // namespace reelwarden::ui
