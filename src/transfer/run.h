#pragma once
// One ingest from its plan to its summary: each file read once and written to every live destination,
// verified, with full and vanished destinations and a lost source told apart.
#include <atomic>
#include <memory>

#include "plan/plan.h"
#include "transfer/transfer_events.h"

namespace reelwarden::transfer {

// Runs on the calling thread; `cancel` is read once before each file that still has somewhere to go.
// Always returns a summary and always sends Finished last, also when something inside fails unexpectedly;
// the event stream ends when it returns (unless the caller kept another sender).
std::shared_ptr<const TransferSummary> run_transfer(const plan::TransferPlan& plan, const TransferOptions& options, const std::atomic<bool>& cancel,
                             EventSender events);

}  // namespace reelwarden::transfer
