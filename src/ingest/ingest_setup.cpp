/*
 * Gathers the parts of the program's settings that an ingest runs with into one IngestSetup. The
 * log and staging folders are derived from where the settings file lies.
 */
#include "ingest/ingest_setup.h"

#include "ingest/jpeg_copy_profile.h"

namespace reelwarden::ingest {
namespace {

std::optional<std::filesystem::path> beside(const std::optional<std::filesystem::path>& settings_file,
                                            const char* name) {
    // A bare file name has no parent path and counts as having no location, so neither folder is
    // set. Otherwise "/cfg/s" with "logs" gives "/cfg/logs".
    if (!settings_file || !settings_file->has_parent_path()) return std::nullopt;
    return settings_file->parent_path() / name;
}

}  // namespace

std::optional<std::filesystem::path> cloud_staging_root(const std::optional<std::filesystem::path>& settings_file) {
    return beside(settings_file, "cloud-staging");
}

IngestSetup setup_from_settings(const settings::Settings& settings,
                                const std::optional<std::filesystem::path>& settings_file,
                                std::shared_ptr<exiftool::ExifToolPool> pool) {
    IngestSetup setup{.transfers = settings.transfers,
                      .extension_case = settings.preferences.extension_case,
                      .accounts = settings.cloud.accounts,
                      .cloud_sidecars = settings.cloud.include_xmp,
                      .metadata_template = settings.metadata_template.fields,
                      .log_folder = beside(settings_file, "logs"),
                      .staging_root = cloud_staging_root(settings_file),
                      .pool = std::move(pool)};
    // Resolved only when embedding is on, so a profile that cannot be used logs no warning for an
    // ingest that would not embed it.
    if (settings.color.embed_in_jpegs) setup.embed_profile = jpeg_copy_profile(settings.color);
    return setup;
}

}  // namespace reelwarden::ingest
