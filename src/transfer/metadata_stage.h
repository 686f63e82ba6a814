#pragma once
// After the last file (or a stop): the metadata template and the shifted capture dates written into the
// sidecars of the files that arrived on each destination, and of copies already there that still lack one
// (an ingest that ended before its metadata). Failures are warnings; copies are never touched.
#include <filesystem>
#include <map>
#include <optional>
#include <vector>

#include "platform/local_date_time.h"
#include "transfer/run_state.h"

namespace reelwarden::transfer {

// Sidecar path to the shifted capture time of a file that arrived there, if it has one.
using SidecarDates = std::map<std::filesystem::path, std::optional<platform::LocalDateTime>>;

// Per destination in plan order: the sidecar of every file whose copy there is Done. Two files sharing a
// sidecar leave one entry, holding the first shifted time either had.
std::vector<SidecarDates> arrived_sidecars(const TransferRun& run);

// Per destination in plan order: the sidecars that copies already there lack and this run has something to
// write into (a template value or a shifted time), leaving out those `arrived` holds.
std::vector<SidecarDates> missing_sidecars(const TransferRun& run, const std::vector<SidecarDates>& arrived);

// Writes through the run's ExifTool pool, template first, then the date, for every entry of both; does
// nothing without a pool, and makes no command when there is neither a template nor a shifted time. Each
// sidecar written goes into its destination's summary; the ones written for copies already there are
// said in one report line per destination.
void write_copy_metadata(TransferRun& run);

}  // namespace reelwarden::transfer
