/*
 * Checks what setup_from_settings makes of the saved settings, the path of the settings file and
 * the pool it is handed. The settings give the transfer options, accounts, metadata fields and
 * colour profile, while the log and staging folders follow from where the settings file lies. The
 * tests cover a full set of values, values that leave parts unset, and a profile file that is
 * missing.
 */
#include "ingest/ingest_setup.h"

#include <gtest/gtest.h>

#include "support/log_capture.h"
#include "support/test_support.h"

namespace reelwarden::ingest {
namespace {

namespace fs = std::filesystem;

// Every field the window and ingest_run hand an ingest comes from the settings, the profile among them.
TEST(IngestSetupFromSettings, TakesEveryFieldFromTheSettings) {
    settings::Settings s;
    s.transfers.checksums = false;
    s.transfers.include_logs = false;
    s.transfers.log_format = settings::LogFormat::Csv;
    s.transfers.move_same_volume = true;
    s.preferences.extension_case = settings::ExtensionCase::Upper;
    s.cloud.accounts = {settings::CloudAccount{.id = "a1", .label = "Studio", .bucket = "rushes"}};
    s.cloud.include_xmp = false;
    s.metadata_template.fields = {{"creator", "Jo Doe"}, {"copyright", "\u00a9 2026 Studio"}};
    s.color.default_profile = "Display P3";

    const IngestSetup setup = setup_from_settings(s, fs::path("/config/settings.json"), nullptr);
    // Transfers are compared as a whole, so the four fields changed above are checked at once.
    EXPECT_EQ(setup.transfers, s.transfers);
    EXPECT_EQ(setup.extension_case, settings::ExtensionCase::Upper);
    EXPECT_EQ(setup.accounts, s.cloud.accounts);
    EXPECT_FALSE(setup.cloud_sidecars);
    EXPECT_EQ(setup.metadata_template, s.metadata_template.fields);
    // Both folders lie beside the settings file: /config/settings.json gives /config/logs and
    // /config/cloud-staging.
    EXPECT_EQ(setup.log_folder, fs::path("/config/logs"));
    EXPECT_EQ(setup.staging_root, fs::path("/config/cloud-staging"));
    EXPECT_EQ(setup.embed_profile, color::DefaultProfile(color::BuiltinProfile::DisplayP3));
    EXPECT_EQ(setup.pool, nullptr);
}

TEST(IngestSetupFromSettings, NoProfileWhenEmbeddingIsOffAndNoLocalFoldersWithoutASettingsFile) {
    settings::Settings s;
    s.color.embed_in_jpegs = false;
    // A bare settings.json has no parent folder, so it counts like no file at all: the folders
    // stay unset instead of landing in the working directory.
    for (const auto& file : {std::optional<fs::path>(), std::optional<fs::path>("settings.json")}) {
        SCOPED_TRACE(file ? file->string() : "none");
        const IngestSetup setup = setup_from_settings(s, file, nullptr);
        EXPECT_EQ(setup.embed_profile, std::nullopt);
        EXPECT_EQ(setup.log_folder, std::nullopt);
        EXPECT_EQ(setup.staging_root, std::nullopt);
        EXPECT_EQ(cloud_staging_root(file), std::nullopt);
    }
}

// A chosen profile file that has gone: the copies take the built-in in its place, and the log says why.
TEST(IngestSetupFromSettings, AProfileFileThatCannotBeUsedGivesTheBuiltInAndIsLogged) {
    testing::TempDir dir;
    settings::Settings s;
    s.color.default_profile = "Studio Monitor";
    s.color.default_profile_path = dir / "gone.icc";
    // The capture has to exist before the call, or the warning would be missed.
    testing::LogCapture log("reelwarden::ingest");
    const IngestSetup setup = setup_from_settings(s, std::nullopt, nullptr);
    // Embedding stays on with another profile; nullopt is what turning embedding off gives.
    EXPECT_EQ(setup.embed_profile, color::DefaultProfile(color::BuiltinProfile::ProPhotoRgb));
    EXPECT_EQ(log.lines(), std::vector<std::string>{"warning: \u201CStudio Monitor\u201D can't be used (not found); "
                                                    "ProPhoto RGB is used instead."});
}

}  // namespace
}  // namespace reelwarden::ingest
