/*
 * Checks the settings records in memory: their default values, how older keys fold into newer
 * fields, how paths and whole records compare, and which ingest fields a copy carries over. The
 * records start out default-built and a test changes only what it needs, so a changed default can
 * fail more than the test of defaults. Much rests on the records' own equality, since the folding
 * and copying tests compare whole templates or records with it.
 */
#include <cmath>
#include <gtest/gtest.h>
#include <limits>

#include "settings/settings.h"

using namespace reelwarden;
using namespace reelwarden::settings;

TEST(SettingsRecords, DefaultsHoldTheDocumentedValues) {
    const Settings s;
    EXPECT_EQ(s.ingest.source_mode, SourceMode::Disks);
    EXPECT_EQ(s.ingest.verification, Verification::SourceAndDestination);
    EXPECT_EQ(s.ingest.filter, PhotoFilter::Both);
    EXPECT_EQ(s.ingest.locked, LockedFilter::Both);
    EXPECT_TRUE(s.ingest.incremental && s.ingest.unmount_after && !s.ingest.apply_template);
    EXPECT_EQ(s.ingest.types, (MediaTypes{true, true, true}));
    EXPECT_EQ(s.ingest.templates.photos.folder, "{year4}/{month0} {monthname}/{project}");
    EXPECT_EQ(s.ingest.templates.video.folder, "{project}/{year4}-{month0}-{day0}/Video");
    EXPECT_EQ(s.ingest.templates.audio.folder, "{project}/{year4}-{month0}-{day0}/Audio");
    // Only the folder sets the audio template apart: with it cleared, the copy must equal a
    // default MediaTemplate, whose own folder is therefore empty.
    MediaTemplate audio_but_folder = s.ingest.templates.audio;
    audio_but_folder.folder.clear();
    EXPECT_EQ(audio_but_folder, MediaTemplate{});
    EXPECT_EQ(MediaTemplate{}.name, "{year4}{month0}{day0}_{counter}");
    EXPECT_EQ(s.preferences.on_mount, MountAction::Ingest);
    EXPECT_EQ(s.preferences.source_names, "EOS_DIGITAL;UNTITLED;A*_*;B*_*");
    EXPECT_EQ(s.preferences.cell_lines, 3);
    EXPECT_EQ(s.cache.size_mb, 1024u);
    EXPECT_EQ(s.cache.memory_percent, 20);
    EXPECT_EQ(s.color.default_profile, "ProPhoto RGB");
    EXPECT_EQ(s.transfers.log_format, LogFormat::AscMhl);
    EXPECT_TRUE(s.cloud.accounts.empty() && s.cloud.include_xmp);
    // The bytes C2 B7 are the UTF-8 middle dot.
    EXPECT_EQ(s.video_rows[1], "Sc {scene} \xC2\xB7 Tk {take} \xC2\xB7 {tc_start}");
}

TEST(SettingsRecords, FoldLegacyLetsOlderKeysWin) {
    IngestSettings ingest;
    ingest.verification = Verification::Source;
    ingest.verify = true;
    // An empty string still counts as a set key, so it replaces the default photo folder; taking
    // empty for absent would leave the default in place.
    ingest.folder_template = "";
    ingest.structure = FolderStructure::KeepCameraFolders;
    ingest.fold_legacy();
    EXPECT_EQ(ingest.verification, Verification::SourceAndDestination);
    EXPECT_EQ(ingest.templates.photos.folder, "");
    EXPECT_EQ(ingest.templates.photos.structure, FolderStructure::KeepCameraFolders);
    EXPECT_EQ(ingest.templates.video, MediaTemplates{}.video);
    // Asks whether the three older keys are still set, not what they hold: folding clears them, so
    // a second fold cannot overrule a later choice.
    EXPECT_FALSE(ingest.verify || ingest.folder_template || ingest.structure);

    IngestSettings untouched;
    untouched.verification = Verification::Source;
    untouched.fold_legacy();
    EXPECT_EQ(untouched.verification, Verification::Source);
    // Unset and false differ: unset kept Source above, while false turns it into Transfer.
    untouched.verify = false;
    untouched.fold_legacy();
    EXPECT_EQ(untouched.verification, Verification::Transfer);
}

TEST(SettingsRecords, PathsCompareByComponents) {
    struct Case {
        const char* a;
        const char* b;
        bool equal;
    };
    // Doubled or trailing separators and a "." inside the path do not count, but a leading "."
    // does, and ".." is not resolved. Letter case is ignored for the drive-letter path and counts
    // for the one that starts with a slash.
    const Case cases[] = {
        {"C:\\Media\\Card\\", "c:/Media/Card", true},
        {"/media/card", "/media//card/", true},
        {"/media/./card", "/media/card", true},
        {"./media", "media", false},
        {"/media/Card", "/media/card", false},
        {"/media/x/../card", "/media/card", false},
        {"/media/card", "media/card", false},
        {"\\\\server\\share\\a", "\\\\server\\share/a/", true},
        {"\\\\server\\share\\a", "//server/share/a", false},
        {"", "", true},
        {"a", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.a) + " vs " + c.b);
        EXPECT_EQ(StoredPath(c.a) == StoredPath(c.b), c.equal);
        // Swapping the sides checks symmetry, and the plain path on the right exercises the mixed
        // comparison.
        EXPECT_EQ(StoredPath(c.b) == std::filesystem::path(c.a), c.equal);
    }
}

TEST(SettingsRecords, EqualityCoversEveryKindOfField) {
    Settings a, b;
    a.favorites = {"/a", "/b"};
    b.favorites = {"/b", "/a"};
    EXPECT_NE(a, b);
    b.favorites = {"/a/", "//b"};
    EXPECT_EQ(a, b);

    // Unlike the favorites above, these fields compare equal whatever order they are written in.
    a.metadata_template.fields = {{"creator", "x"}, {"city", "y"}};
    b.metadata_template.fields = {{"city", "y"}, {"creator", "x"}};
    EXPECT_EQ(a, b);
    a.cell_rows[0] += " ";
    EXPECT_NE(a, b);

    // NaN is unequal to itself, so a record holding one does not even equal itself.
    Preferences nan;
    nan.thumb_size = std::numeric_limits<float>::quiet_NaN();
    EXPECT_NE(nan, nan);
    Preferences zero, minus_zero;
    zero.thumb_size = 0.0f;
    minus_zero.thumb_size = -0.0f;
    EXPECT_EQ(zero, minus_zero);

    CloudAccount x, y;
    y.connected = true;
    EXPECT_NE(x, y);
    MediaTemplate t, u;
    u.counter = 7;
    EXPECT_NE(t, u);
}

TEST(SettingsRecords, CounterWidthIsBounded) {
    MediaTemplate t;
    // 4000000000 fits an unsigned 32-bit value but not a signed one, so a cap applied after a
    // signed conversion would miss it.
    t.counter_digits = 4000000000u;
    EXPECT_EQ(t.counter_width(), 9u);
    t.counter_digits = 0;
    EXPECT_EQ(t.counter_width(), 0u);
}

TEST(SettingsRecords, ProviderListAndIndexesStayAligned) {
    EXPECT_EQ(cloud_provider_at(3), CloudProvider::CloudflareR2);
    EXPECT_EQ(display_name(cloud_provider_at(3)), "Cloudflare R2");
    EXPECT_EQ(cloud_provider_at(5), CloudProvider::AmazonS3);
    EXPECT_EQ(cloud_provider_at(-1), CloudProvider::AmazonS3);
    EXPECT_EQ(display_name(CloudProvider::S3Compatible), "S3-compatible");
}

// "Save as defaults" and a restored Ingest window take the eleven options and nothing else. Every field of
// `from` differs from the defaults in `to`, so a field dropped from the copy, or one copied too many, shows.
TEST(SettingsRecords, CopyIngestOptionsTakesTheOptionsAndNothingElse) {
    IngestSettings from;
    from.source_mode = SourceMode::Folders;
    from.last_folder_source = StoredPath("/cards");
    from.dest_primary = StoredPath("/primary");
    from.dest_backup = StoredPath("/backup");
    from.templates.photos.folder = "{project}";
    from.folder_template = "{year4}";
    from.structure = FolderStructure::KeepCameraFolders;
    from.project = "Feature";
    from.incremental = false;
    from.verification = Verification::Source;
    from.verify = false;
    from.types = {false, false, false};
    from.filter = PhotoFilter::Raw;
    from.locked = LockedFilter::Locked;
    from.apply_template = true;
    from.open_mode = OpenMode::DontOpen;
    from.open_in_background = true;
    from.unmount_after = false;
    from.recent_dests = {StoredPath("/recent")};
    from.presets.photos = {TemplatePreset{.name = "Stills"}};
    from.cloud_account = "backup-account";
    from.primary_cloud = "primary-account";

    const IngestSettings defaults;
    IngestSettings to = defaults;
    copy_ingest_options(to, from);

    // Starts from the full source and puts back what must not be copied. Nine fields stay as in
    // `from`; `types` holds three switches, which makes the eleven options. A new ingest field
    // needs a non-default value above and, unless it is an option, a reset here.
    IngestSettings expected = from;
    expected.source_mode = defaults.source_mode;
    expected.last_folder_source = defaults.last_folder_source;
    expected.dest_primary = defaults.dest_primary;
    expected.dest_backup = defaults.dest_backup;
    expected.templates = defaults.templates;
    expected.folder_template = defaults.folder_template;
    expected.structure = defaults.structure;
    expected.project = defaults.project;
    // If the older key came along, a later fold_legacy() would turn the copied Source into
    // Transfer.
    expected.verify = defaults.verify;
    expected.recent_dests = defaults.recent_dests;
    expected.presets = defaults.presets;
    expected.cloud_account = defaults.cloud_account;
    expected.primary_cloud = defaults.primary_cloud;
    EXPECT_EQ(to, expected);
}
