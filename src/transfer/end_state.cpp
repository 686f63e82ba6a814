/*
 * Derives one state per destination from the run's summary, testing conditions in a fixed order
 * where the first match wins. Nothing is stored between calls, and a destination index past the
 * end of the summary makes at() throw.
 */
#include "transfer/end_state.h"

#include <algorithm>

namespace reelwarden::transfer {
namespace {

bool problem_reported_at(const TransferSummary& summary, std::size_t destination) {
    return std::any_of(summary.reports.begin(), summary.reports.end(), [&](const ReportEntry& report) {
        return report.severity != Severity::Warning && report.place == ReportPlace::dest(destination);
    });
}

}  // namespace

std::uint64_t failed_files(const TransferSummary& summary, std::size_t destination) {
    const DestinationSummary& ended = summary.destinations.at(destination);
    return ended.failures.size() + ended.unread;
}

EndState destination_end_state(const TransferSummary& summary, std::size_t destination) {
    const DestinationSummary& ended = summary.destinations.at(destination);
    if (ended.state == DestinationState::Disconnected) return EndState::Disconnected;
    if (ended.state == DestinationState::Full) return EndState::Full;
    // These three concern the whole run, so they come after the destination's own reasons and
    // before its failures: a cancelled run with 2 failed files is Stopped, not DoneWithProblems.
    if (summary.source_lost || summary.no_destination_left || summary.cancelled) return EndState::Stopped;
    if (failed_files(summary, destination) != 0 || problem_reported_at(summary, destination))
        return EndState::DoneWithProblems;
    // A destination that already held every file received no copy to verify.
    const bool verified = summary.verification == settings::Verification::SourceAndDestination && !summary.moved &&
                          ended.copied != 0;
    return verified ? EndState::Verified : EndState::Done;
}

std::string_view end_state_word(EndState state) {
    switch (state) {
        case EndState::Verified: return "Verified";
        case EndState::Done: return "Done";
        case EndState::DoneWithProblems: return "Done with problems";
        case EndState::Stopped: return "Stopped";
        case EndState::Disconnected: return "Disconnected";
        case EndState::Full: return "Full";
    }
    // Reached only by a value outside the enumeration; without a default case, a compiler can warn
    // when a new state has no word.
    return {};
}

bool ended_clean(EndState state) { return state == EndState::Verified || state == EndState::Done; }

}  // namespace reelwarden::transfer
