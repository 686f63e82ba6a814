#pragma once
// One ingest from its plan to its summary: each file read once and written to every live destination,
// verified, with full and vanished destinations and a lost source told apart.
#include <atomic>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "plan/plan.h"
#include "transfer/transfer_events.h"

namespace reelwarden::transfer {

// A problem on one destination's paper trail, for the transfer report: an Error where the trail no longer
// covers every copy there (a copy left out of the history, a history or log not written). `missing_record`:
// a record the options ask for was not written, which the outcome names.
struct TrailWarning {
    ReportPlace place;
    std::string text;
    Severity severity = Severity::Warning;
    bool missing_record = false;
    bool stopped = false;  // of work the run's cancel flag stopped: the run ends as cancelled
    bool operator==(const TrailWarning&) const = default;
};

// Leaves a finished run's paper trail (its transfer logs) from the summary, the destination roots and the
// options; what it returns are warnings of the report. `stop` is the run's cancel flag: the trail's long work
// (a history's check of copies already there) stops once it is set, and is shown as it goes by HistoryCheck
// events on `events`. The run's caller chooses it.
using TrailWriter = std::function<std::vector<TrailWarning>(
    const TransferSummary& summary, const std::vector<std::filesystem::path>& destination_roots,
    const TransferOptions& options, const std::atomic<bool>* stop, EventSender* events)>;

// Runs on the calling thread; `cancel` is read once before each file that still has somewhere to go.
// Always returns a summary and always sends Finished last, also when something inside fails unexpectedly;
// the event stream ends when it returns (unless the caller kept another sender).
// `write_trail` runs once the summary's rows are built and before Finished; none leaves no trail.
std::shared_ptr<const TransferSummary> run_transfer(const plan::TransferPlan& plan, const TransferOptions& options,
                                                    const std::atomic<bool>& cancel, EventSender events,
                                                    TrailWriter write_trail = {});

}  // namespace reelwarden::transfer
