#pragma once
// The Ingest window's Shift times popup: one row per camera, the edits while it is open, the shifts in
// force after Done and those remembered for the cameras seen again.
#include <QString>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "clock/clock.h"
#include "clock/time_shift.h"
#include "ui/ingest/ingest_rows.h"
#include "ui/ingest/ingest_source.h"

namespace reelwarden::ui::ingest {

class IngestDestinations;
class IngestOptions;
class IngestSourceCard;
class IngestUi;
class IngestWindowState;

class IngestTimeShift {
public:
    IngestTimeShift(IngestUi& ui, IngestSourceCard& source_card, IngestDestinations& destinations,
                    IngestOptions& options)
        : ui_(ui), source_card_(source_card), destinations_(destinations), options_(options) {}
    void install_handlers(IngestWindowState& window, const std::weak_ptr<IngestUi>& self);

    void open_time_shift();
    void shift_minutes(int row, const QString& days, const QString& hours, const QString& minutes);
    void shift_first_file(int row, const QString& text);
    void use_suggested_shift(int row);
    void clear_shifts();
    void close_time_shift(bool apply);
    const clock::TimeShifts& time_shifts() const { return time_shifts_; }
    // A new source: no shift is in force and the popup closes.
    void forget_shifts();
    // The capture dates are read: the cameras seen before get their remembered shifts back.
    void recall_shifts(const clock::ClockCheck& check);
    // Closes the popup without keeping its edits.
    void drop_time_shift_popup();

private:
    // A row of the popup being typed into, with its camera group.
    struct EditedRow {
        int index = 0;
        TimeShiftGroup row;
        const clock::ClockGroup* group = nullptr;
    };
    const std::optional<SourceScan>& scan() const;  // the source's
    std::optional<EditedRow> edited_row(int row) const;
    std::optional<std::string> time_shift_first_file(const clock::ClockGroup& group, std::int64_t shift) const;
    // The capture record of the group's first file; none without one.
    const clock::CaptureInfo* first_file_capture(const clock::ClockGroup& group) const;
    TimeShiftGroup time_shift_row(const clock::ClockGroup& group, const TimeShiftGroup* previous) const;
    void time_shift_rows();
    std::pair<std::vector<std::string>, std::optional<std::int64_t>> group_shift_hints(std::size_t group) const;

    IngestUi& ui_;
    // The parts it calls.
    IngestSourceCard& source_card_;     // the scan whose cameras it shifts
    IngestDestinations& destinations_;  // the Primary the first file's name is made for
    IngestOptions& options_;            // the naming templates of that name
    clock::TimeShifts time_shifts_;
    clock::TimeShifts time_shift_edits_;
    clock::TimeShifts remembered_shifts_;
};

}  // namespace reelwarden::ui::ingest
