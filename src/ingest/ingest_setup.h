#pragma once
// What the program's settings give an ingest, by one rule for the Ingest window and ingest_run, so that the
// same settings give the same copies whichever starts it.
#include <filesystem>
#include <memory>
#include <optional>

#include "ingest/ingest_choice.h"
#include "settings/settings.h"

namespace reelwarden::ingest {

// Where the cloud uploads' sidecars are staged: "cloud-staging" beside the settings file; none without one.
std::optional<std::filesystem::path> cloud_staging_root(const std::optional<std::filesystem::path>& settings_file);

// The settings' transfer options, extension case, cloud accounts and sidecars, and metadata template; the
// resolved default colour profile when JPEG copies are to carry one; the local transfer logs ("logs") and
// the staging beside the settings file, none without one; and the ExifTool pool, or none.
IngestSetup setup_from_settings(const settings::Settings& settings,
                                const std::optional<std::filesystem::path>& settings_file,
                                std::shared_ptr<exiftool::ExifToolPool> pool);

}  // namespace reelwarden::ingest
