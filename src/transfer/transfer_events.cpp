/*
 * Turns what happens in a run into report lines, throttled progress events and the outcomes that
 * rows record. A report line reaches the summary, the log and the event channel in one call.
 * Progress is kept as totals in the sink, and an event takes a snapshot of them.
 */
#include "transfer/transfer_events.h"

#include <fmt/format.h>

#include "base/logging.h"
#include "platform/local_date_time.h"

namespace reelwarden::transfer {

std::string local_time_of_day() {
    const platform::LocalDateTime now = platform::local_date_time_now();
    return fmt::format("{:02}:{:02}:{:02}", now.hour, now.minute, now.second);
}

std::string debug_form(const ReportPlace& place) {
    if (place.kind == ReportPlace::Kind::Source) return "Source";
    return fmt::format("Dest({})", place.destination);
}

std::string_view severity_word(Severity severity) {
    switch (severity) {
        case Severity::Warning: return "Warning";
        case Severity::Error: return "Error";
        case Severity::Fatal: return "Fatal";
    }
    return "Warning";
}

void send_event(EventSender& sender, TransferEvent event) { sender.send(std::move(event)); }

void report_event(TransferSummary& summary, EventSender& sender, Severity severity, ReportPlace place,
                  std::string_view file, std::string_view message) {
    // Built once, so the summary, the log and the event show the same time; the entry is moved
    // into the event last, after the log has read it.
    ReportEntry entry{place, local_time_of_day(), std::string(file), std::string(message), severity};
    summary.reports.push_back(entry);
    base::logging::get("reelwarden::ingest::run")
        ->warn("ingest {} {} {}: {}", severity_word(severity), debug_form(place), entry.file, entry.message);
    send_event(sender, event::Report{std::move(entry)});
}

void send_progress(ProgressSink& sink, std::uint64_t file_bytes, const std::vector<std::uint64_t>& values) {
    // Set from the base rather than added to, so `file_bytes` is the file's running count, not a
    // step: with base_done 1000, calls with 200 and then 300 give 1200 and 1300.
    sink.bytes_done = sink.base_done + file_bytes;
    // values[k] belongs to destination live[k]: with live {1}, values {50} touches entry 1 alone,
    // and the other destinations keep their totals.
    for (std::size_t k = 0; k < sink.live.size() && k < values.size(); ++k) {
        const std::size_t d = sink.live[k];
        sink.destination_bytes[d] = sink.base_destination_bytes[d] + values[k];
    }
    const auto now = std::chrono::steady_clock::now();
    // The totals are already updated here, so a skipped event loses nothing: the next one sent
    // carries them.
    if (now < sink.last_sent || now - sink.last_sent < std::chrono::milliseconds(100)) return;
    sink.last_sent = now;
    if (sink.sender) send_event(*sink.sender, event::Progress{sink.destination_bytes, sink.bytes_done});
}

FileOutcome file_outcome(const std::optional<DestinationResult>& result, bool planned_already_there, bool move_mode) {
    using Kind = DestinationResult::Kind;
    if (!result) return {planned_already_there ? FileOutcome::Kind::AlreadyThere : FileOutcome::Kind::NotCopied, {}};
    switch (result->kind) {
        case Kind::Done: return {move_mode ? FileOutcome::Kind::Moved : FileOutcome::Kind::Copied, {}};
        case Kind::AlreadyThere: return {FileOutcome::Kind::AlreadyThere, {}};
        case Kind::Failed: return {FileOutcome::Kind::Failed, result->failure};
        case Kind::NotCopied: return {FileOutcome::Kind::NotCopied, {}};
    }
    return {};
}

}  // namespace reelwarden::transfer
