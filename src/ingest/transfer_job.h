#pragma once
// The copy job of the transfer window: one request run on the job's own thread.
#include <atomic>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "transfer/transfer_events.h"
#include "transfer/transfer_request.h"

namespace reelwarden::ingest {

struct TransferJobResult {
    transfer::TransferRequest request;                         // as it came in, for Try again
    std::shared_ptr<const transfer::TransferSummary> summary;  // never null
};

// The options of a run as the request sets them; log format 0 ASC MHL, 1 CSV, 2 none.
transfer::TransferOptions transfer_options_for(const transfer::TransferRequest& request);

// Runs the request's plan; the event stream ends (this call's sender is released) before it returns.
TransferJobResult transfer_job_main(transfer::TransferRequest request,
                                    std::optional<std::map<std::string, std::string>> metadata_template,
                                    std::shared_ptr<exiftool::ExifToolPool> exiftool,
                                    std::shared_ptr<const std::atomic<bool>> cancel, transfer::EventSender events);

}  // namespace reelwarden::ingest
