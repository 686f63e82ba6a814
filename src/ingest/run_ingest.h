#pragma once
// The second of an ingest's two calls: the prepared request run by the engine on the caller's thread, with
// the transfer logs' writer.
#include <atomic>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "transfer/transfer_events.h"
#include "transfer/transfer_request.h"

namespace reelwarden::ingest {

struct TransferJobResult {
    transfer::TransferRequest request;                         // as it came in
    std::shared_ptr<const transfer::TransferSummary> summary;  // never null
};

// Runs the request's plan; the event stream ends (this call's sender is released) before it returns. A
// destination found on another device than the one recorded in the request is refused as not mounted.
TransferJobResult run_ingest(transfer::TransferRequest request,
                             std::optional<std::map<std::string, std::string>> metadata_template,
                             std::shared_ptr<exiftool::ExifToolPool> exiftool,
                             std::shared_ptr<const std::atomic<bool>> cancel, transfer::EventSender events);

}  // namespace reelwarden::ingest
