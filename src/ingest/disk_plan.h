#pragma once
// The plan of an ingest's disk copies: the card scan, the options' filters and skip rules, capture data (or
// that of a scan made already), the clock check and the time shifts, every copy's name and the room on the
// destinations. Reads the source and measures the destinations; writes nothing.
#include <expected>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "base/left_on_card.h"
#include "camera/card_scan.h"
#include "clock/capture_info.h"
#include "ingest/ingest_choice.h"
#include "plan/plan.h"

namespace reelwarden::ingest {

// What was read of the source before Start (as by the Ingest window): its files as listed then and, once
// read, their capture data. The card is listed again at Start, as only that shows what changed since; the
// capture data, the slow part, is used when every file the ingest takes is still there as it was then.
struct SourceScan {
    std::vector<plan::ScannedFile> files;
    std::optional<clock::CaptureMap> captures;  // of its files, when read; none: read by the ingest
};

struct DiskPlan {
    std::vector<plan::ScannedFile> files;  // what the plan was built from
    base::LeftOnCard left_on_card;
    plan::TransferPlan plan;  // for the placeholder folder of a cloud-only ingest: named, never copied
};

// The scan an ingest of the options reads.
camera::ScanOptions scan_options(const settings::IngestSettings& options);

// The plan for the choice's disk destinations, or the one line that says why there is none.
std::expected<DiskPlan, std::string> plan_disk_copies(const IngestChoice& choice, const IngestSetup& setup,
                                                      std::optional<SourceScan> scan);

}  // namespace reelwarden::ingest
