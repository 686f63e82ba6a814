#pragma once
// The first of an ingest's two calls: everything that is worked out before the copy starts, once. Runs off
// the UI thread; writes only the staged sidecars of the cloud uploads.
#include <expected>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "ingest/cloud_uploads.h"
#include "ingest/disk_plan.h"
#include "ingest/ingest_choice.h"
#include "plan/plan.h"
#include "transfer/transfer_request.h"

namespace reelwarden::ingest {

struct PreparedIngest {
    IngestChoice choice;                // what it was prepared from
    transfer::TransferRequest request;  // the run with its plan, as the transfer window shows it
    std::vector<CloudUploads> uploads;  // per account that uploads from the source while the copy runs
    // The templates' counters to keep for the next ingest: those that count on and changed.
    std::vector<plan::NextCounter> counters;
    // Written into the copies' sidecars after the copy; none when the options do not apply the template.
    std::optional<std::map<std::string, std::string>> metadata_template;
};

// The refusals, the scan, capture data (that of `scan` while the source is as it listed it), clock check
// and time shifts, the names, the room on the destinations, the cloud uploads from the source, and the
// transfer's settings; or the one line that says why the ingest cannot start.
std::expected<PreparedIngest, std::string> prepare_ingest(IngestChoice choice, const IngestSetup& setup,
                                                          std::optional<SourceScan> scan = std::nullopt);

}  // namespace reelwarden::ingest
