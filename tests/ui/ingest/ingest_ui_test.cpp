// The Ingest window's controller over what ingest_ui::build makes: real windows (offscreen), real folders,
// background tasks through bg::spawn; handlers are called directly for stale and failed results.
#include "ui/ingest/ingest_ui.h"

#include <QTest>
#include <gtest/gtest.h>

#include <fmt/format.h>
#include <fmt/ranges.h>
#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <thread>

#include "base/format_bytes.h"
#include "base/utf8_path.h"
#include "desktop/qt_text.h"
#include "ingest/ingest_choice.h"
#include "support/engine_fixture.h"
#include "support/gui_test_main.h"
#include "support/log_capture.h"
#include "support/media_fixtures.h"
#include "support/refusing_fs.h"
#include "support/test_support.h"
#include "support/upload_fixture.h"
#include "support/volume_fixture.h"

inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }

namespace reelwarden::ui::ingest {
namespace {

namespace fs = std::filesystem;
using testing::write_file;

class IngestUiTest : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(config);
        settings->preferences.remember_dests = true;
        auto cell = std::make_shared<exiftool::ExifToolCell>();
        cell->mark_unavailable();
        auto built = ingest_ui::build(settings, config / "settings.json", cell);
        ASSERT_TRUE(built) << built.error();
        ui = *built;
        write_file(card / "DCIM/100CANON/IMG_0001.JPG", "jpeg one");
        write_file(card / "DCIM/100CANON/IMG_0001.ARW", "raw one");
        write_file(card / "DCIM/100CANON/IMG_0002.JPG", "jpeg two");
        write_file(card / "DCIM/100CANON/MVI_0003.MP4", "video");
        write_file(card / "CLIPS/A001.WAV", "wave");
        fs::create_directories(dir / "Primary");
        fs::create_directories(dir / "Backup");
    }
    void TearDown() override {
        if (ui) ui->close_window();
    }

    IngestWindowState& w() { return ui->window(); }
    // Until the scan and the capture dates of the current source are in.
    bool settle() {
        return QTest::qWaitFor(
            [&] { return ui->source_card().source_scan() && ui->source_card().source_scan()->captures; }, 10000);
    }
    void folder_source(const fs::path& path) { ui->source_card().set_source(IngestSource{.path = path}); }

    testing::TempDir dir;
    fs::path card = dir / "Card A";
    fs::path config = dir / "config";
    std::shared_ptr<settings::Settings> settings = std::make_shared<settings::Settings>();
    std::shared_ptr<IngestUi> ui;
};

TEST_F(IngestUiTest, RefreshShowsTheHintOrThePreview) {
    ui->refresh();
    EXPECT_EQ(w().plan_hint(), "Choose a source: drag a card, drive or folder onto Sources.");
    EXPECT_EQ(ui->transfer_estimate(), std::nullopt);
    folder_source(card);
    EXPECT_EQ(w().plan_hint(), "Scanning Card A\u2026");
    EXPECT_EQ(w().source_summary(), "Scanning\u2026");
    EXPECT_EQ(w().photo_count(), -1);
    EXPECT_EQ(w().photos_label(), "Photos");
    EXPECT_EQ(w().photo_files(), "");
    ASSERT_TRUE(settle());
    EXPECT_EQ(w().plan_hint(), "");
    EXPECT_EQ(w().photo_count(), 3);
    EXPECT_EQ(w().video_count(), 1);
    EXPECT_EQ(w().audio_count(), 0);
    EXPECT_EQ(w().photos_label(), "Photos (3)");
    EXPECT_EQ(w().audio_label(), "Audio (0)");
    EXPECT_EQ(w().audio_files(), "0 files");
    EXPECT_EQ(w().video_files(), "1 file");
    EXPECT_EQ(w().source_summary(), "28 B \u00b7 4 files");
    EXPECT_EQ(w().source_detail(), "4 files");
    ASSERT_EQ(w().preview_rows().rows().size(), 2u);
    EXPECT_EQ(w().preview_rows().rows()[0].files, "3 \u00b7 23 B");
    EXPECT_EQ(w().preview_rows().rows()[0].template_text, "Photos template");
    EXPECT_EQ(w().preview_rows().rows()[1].label, "Video");
    EXPECT_EQ(w().plan_summary(), "2 media types \u00b7 4 files \u00b7 28 B");
    EXPECT_EQ(ui->transfer_estimate()->bytes, 28u);

    ui->destinations().set_primary_destination(dir / "Primary");
    EXPECT_EQ(w().plan_summary(), "2 media types \u00b7 4 files \u00b7 28 B \u2192 Primary");
    ui->destinations().set_backup_destination(dir / "Backup");
    EXPECT_EQ(w().plan_summary(), "2 media types \u00b7 4 files \u00b7 28 B \u2192 Primary + Backup");
    EXPECT_EQ(w().backup_warning(), "") << "no drive is known before the volumes are listed";
    // Both on no listed volume: the same drive.
    ui->volume_list().on_volume_list(std::vector<volumes::Volume>{});
    EXPECT_EQ(w().backup_warning(), "Doesn't protect against the drive failing or being lost.");
    ui->destinations().set_backup_destination(std::nullopt);
    EXPECT_EQ(w().backup_warning(), "");

    w().set_copy_photos(false);
    w().set_copy_video(false);
    ui->refresh();
    EXPECT_EQ(w().plan_hint(), "Nothing to copy with these Transfer options.");
    EXPECT_EQ(w().plan_summary(), "");
    EXPECT_TRUE(w().preview_rows().rows().empty());

    fs::create_directories(dir / "Empty");
    folder_source(dir / "Empty");
    ASSERT_TRUE(settle());
    EXPECT_EQ(w().plan_hint(), "No photos, video or audio on this source.");
}

// A card's raws are photos; what its media folders hold besides photos, video and audio, and what lies in
// folders its layout does not read, is named under the preview, since no copy takes it.
TEST_F(IngestUiTest, TheRawsAreCopiedAndWhatStaysOnTheCardIsNamed) {
    const fs::path r5 = dir / "EOS_DIGITAL";
    write_file(r5 / "DCIM/100EOSR5/IMG_0001.CR3", "raw one");
    write_file(r5 / "DCIM/100EOSR5/IMG_0001.JPG", "jpeg one");
    write_file(r5 / "DCIM/CANONMSC/M0100.CTG", "catalogue");
    write_file(r5 / "DCIM/CANONMSC/M0101.CTG", "catalogue");
    write_file(r5 / "MISC/notes.txt", "not a media folder");
    folder_source(r5);
    ASSERT_TRUE(settle());
    EXPECT_EQ(w().photo_count(), 2);
    EXPECT_EQ(w().left_on_card(),
              "3 files stay on EOS_DIGITAL: 2 as no photo, video or audio (2 CTG), 1 outside the camera's folders (1 "
              "in MISC)");
    ASSERT_EQ(w().preview_rows().rows().size(), 1u);
    EXPECT_EQ(w().preview_rows().rows()[0].files, "2 \u00b7 15 B");

    // The recording beside DCIM is no file of the card's layout.
    folder_source(card);
    ASSERT_TRUE(settle());
    EXPECT_EQ(w().left_on_card(), "1 file stays on Card A, outside the camera's folders: 1 in CLIPS");

    fs::remove_all(card / "CLIPS");
    folder_source(dir / "EOS_DIGITAL/DCIM");
    ASSERT_TRUE(settle());
    folder_source(card);
    ASSERT_TRUE(settle());
    EXPECT_EQ(w().left_on_card(), "");
}

// A folder card whose name is not UTF-8 is named escaped wherever the window shows it, never with U+FFFD, so
// two such cards never read alike.
TEST_F(IngestUiTest, ACardNamedInLatin1IsShownEscaped) {
    const fs::path latin1 = dir / "Caf\xE9";
    write_file(latin1 / "DCIM/100CANON/IMG_0001.JPG", "jpeg one");
    write_file(latin1 / "MISC/notes.txt", "not a media folder");
    folder_source(latin1);
    ASSERT_TRUE(settle());
    EXPECT_EQ(w().source_label(), "Caf\\xE9");
    EXPECT_EQ(w().source_name(), "Caf\\xE9");
    EXPECT_EQ(w().left_on_card(), "1 file stays on Caf\\xE9, outside the camera's folders: 1 in MISC");
}

// A folder whose files were moved into new folders, chosen again by the user, is read again with its
// folders; so is the source the window opens with again (after an ingest), while a listing of the volumes
// that restates the source keeps what was read.
TEST_F(IngestUiTest, ASourceChosenAgainIsReadAgain) {
    folder_source(card);
    ASSERT_TRUE(settle());
    EXPECT_EQ(w().source_summary(), "28 B \u00b7 4 files");
    EXPECT_EQ(w().left_on_card(), "1 file stays on Card A, outside the camera's folders: 1 in CLIPS");
    fs::rename(card / "CLIPS", card / "take two");

    struct Case {
        const char* what;
        std::function<void()> choose;
        bool read_again;
    };
    const std::vector<Case> cases{
        {"the volume listing restates it", [&] { ui->volume_list().on_volume_list(std::vector<volumes::Volume>{}); },
         false},
        {"chosen again in the folder dialog", [&] { ui->drops().folder_chosen(Slot::Source, card); }, true},
        {"dropped again", [&] { ui->drops().drop(Slot::Source, DragData{.files = std::vector<fs::path>{card}}); },
         true},
        {"its whole folder chosen again", [&] { ui->source_card().choose_source_folder(""); }, true},
        {"the window opened again",
         [&] {
             ui->close_window();
             ui->open();
         },
         true},
    };
    std::uint64_t generation = ui->source_card().source_generation();
    int photos = 3;
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.what);
        write_file(card / fmt::format("DCIM/101CANON/IMG_{:04}.JPG", 10 + i), "more");
        c.choose();
        if (c.read_again) {
            ++generation;
            photos = 4 + static_cast<int>(i);
        }
        // The folder is judged, or found still there, in the background.
        ASSERT_TRUE(QTest::qWaitFor([&] { return ui->source_card().source_generation() >= generation; }, 10000));
        ASSERT_TRUE(settle());
        EXPECT_EQ(ui->source_card().source_generation(), generation);
        EXPECT_EQ(w().photo_count(), photos);
        if (!c.read_again) continue;
        EXPECT_EQ(w().left_on_card(), "1 file stays on Card A, outside the camera's folders: 1 in take two");
        ASSERT_TRUE(QTest::qWaitFor([&] { return w().source_folders().contains("take two"); }, 10000));
        EXPECT_EQ(w().source_folders(), (QStringList{"DCIM", "take two"}));
    }
}

// A card of one file says "1 file" on its card and in the plan, as every count of files does.
TEST_F(IngestUiTest, ACardOfOneFileSaysOneFile) {
    const fs::path one = dir / "Card B";
    write_file(one / "DCIM/100CANON/IMG_0001.JPG", std::string(5000, 'j'));
    folder_source(one);
    ASSERT_TRUE(settle());
    EXPECT_EQ(w().source_summary(), "5 KB \u00b7 1 file");
    EXPECT_EQ(w().source_detail(), "1 file");
    EXPECT_EQ(w().plan_summary(), "1 media type \u00b7 1 file \u00b7 5 KB");
}

TEST_F(IngestUiTest, AFailedScanSaysSoUntilAScanSucceeds) {
    folder_source(dir / "gone");
    ASSERT_TRUE(settle());
    EXPECT_TRUE(
        w().status_text().startsWith(QString::fromStdString(fmt::format("Can't read {}: ", (dir / "gone").string()))));
    EXPECT_EQ(w().source_summary(), "0 B \u00b7 0 files");
    EXPECT_EQ(w().photo_count(), 0);
    fs::create_directories(dir / "gone");
    ui->source_card().choose_source_folder("");  // chosen again: read again
    folder_source(dir / "Card A");
    ASSERT_TRUE(settle());
    EXPECT_EQ(w().status_text(), "");
}

TEST_F(IngestUiTest, StaleResultsAreDropped) {
    folder_source(card);
    ASSERT_TRUE(settle());
    const auto scanned = ui->source_card().source_scan()->files.size();
    const std::uint64_t old = ui->source_card().source_generation() - 1;
    ui->source_card().on_source_scanned(old, IngestSourceCard::ScanResult(std::vector<plan::ScannedFile>{}));
    EXPECT_EQ(ui->source_card().source_scan()->files.size(), scanned);
    ui->source_card().on_capture_dates(old, IngestSourceCard::CaptureResult{});
    EXPECT_TRUE(ui->source_card().source_scan()->captures.has_value());
    ui->source_card().on_source_listing(dir / "elsewhere", std::vector<std::string>{"X"});
    EXPECT_EQ(w().source_folders(), (QStringList{"CLIPS", "DCIM"}));
    // A probe for a folder that is no longer the Primary.
    ui->destinations().set_primary_destination(dir / "Primary");
    ui->drive_health().on_drive_probe(Slot::Primary, dir / "Backup", health::DriveProbe{.free = 1});
    EXPECT_EQ(ui->drive_health().health_state(Slot::Primary), std::nullopt);
    // A free-space answer for a folder the card no longer shows.
    ui->destinations().on_free_space(Slot::Primary, dir / "Backup", 0, IngestDestinations::FreeSpace{.free = 5});
    EXPECT_NE(w().primary_free(), "5 B free");
}

TEST_F(IngestUiTest, SubfoldersAreListedWithoutHiddenOnesAndSorted) {
    fs::create_directories(card / ".hidden");
    fs::create_directories(card / "System Volume Information");
    fs::create_directories(card / "b roll");
    fs::create_symlink(card / "DCIM", card / "link");
    folder_source(card);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !w().source_folders().isEmpty(); }, 10000));
    EXPECT_EQ(w().source_folders(), (QStringList{"b roll", "CLIPS", "DCIM"}));
    ui->source_card().choose_source_folder("CLIPS");
    EXPECT_EQ(w().source_name(), "Card A \u203a CLIPS");
    EXPECT_EQ(w().source_folder(), "CLIPS");
    EXPECT_EQ(w().source_folders(), (QStringList{"b roll", "CLIPS", "DCIM"}));  // the same path: kept
    ASSERT_TRUE(settle());
    EXPECT_EQ(w().photo_count(), 0);
    EXPECT_EQ(w().audio_count(), 1);
}

// A subfolder whose name is not UTF-8 is listed with its odd bytes escaped, apart from one that differs in
// them alone, and chosen by that text: the scan reads that very folder.
TEST_F(IngestUiTest, ASubfolderWhoseNameIsNotUtf8IsTheOneScanned) {
    write_file(card / "Tournage \xE9t\xE9/A002.WAV", "wave");
    write_file(card / "Tournage \xE8t\xE8/A003.JPG", "jpeg");
    folder_source(card);
    const QString shown = QStringLiteral("Tournage \\xE9t\\xE9");
    ASSERT_TRUE(QTest::qWaitFor([&] { return w().source_folders().contains(shown); }, 10000));
    EXPECT_TRUE(w().source_folders().contains(QStringLiteral("Tournage \\xE8t\\xE8")));
    w().source_path(shown);
    EXPECT_EQ(w().source_folder(), shown);
    EXPECT_TRUE(w().source_name().endsWith(QStringLiteral(" \u203a ") + shown)) << w().source_name().toStdString();
    ASSERT_TRUE(settle());
    EXPECT_EQ(w().photo_count(), 0);
    EXPECT_EQ(w().audio_count(), 1);
}

// Every refusal with its text; none starts a plan task.
TEST_F(IngestUiTest, RefusalsKeepTheWindowAsItIs) {
    settings->cloud.accounts.push_back({.id = "acc",
                                        .provider = settings::CloudProvider::BackblazeB2,
                                        .label = "Archive",
                                        .bucket = "bkt",
                                        .path = "Projects",
                                        .connected = true});
    struct Case {
        const char* name;
        std::function<void()> arrange;
        const char* text;
    };
    const volumes::Volume card_volume{.root = card, .label = "CARD", .card = true};
    fs::create_directory_symlink(card, dir / "card link");
    const std::vector<Case> cases{
        {"primary inside the source", [&] { ui->destinations().set_primary_destination(card / "copies"); },
         "A destination can't be inside the source."},
        {"primary through a link into the source",
         [&] { ui->destinations().set_primary_destination(dir / "card link/copies"); },
         "A destination can't be inside the source."},
        {"backup inside the source",
         [&] {
             ui->destinations().set_primary_destination(dir / "Primary");
             ui->destinations().set_backup_destination(card / "copies");
         },
         "A destination can't be inside the source."},
        {"backup is the primary",
         [&] {
             ui->destinations().set_primary_destination(dir / "Primary");
             ui->destinations().set_backup_destination(dir / "Primary/");
         },
         "The backup can't be the primary folder, or inside it."},
        {"backup inside the primary",
         [&] {
             ui->destinations().set_primary_destination(dir / "Primary");
             ui->destinations().set_backup_destination(dir / "Primary/b");
         },
         "The backup can't be the primary folder, or inside it."},
        {"primary inside the backup",
         [&] {
             ui->destinations().set_primary_destination(dir / "Backup/p");
             ui->destinations().set_backup_destination(dir / "Backup");
         },
         "The backup can't be the primary folder, or inside it."},
        {"a card with a cloud Primary",
         [&] {
             ui->source_card().set_source(IngestSource{.path = card, .volume = card_volume});
             ui->destinations().set_cloud_primary("acc");
         },
         "A card needs a drive or folder as Primary: it must not stay the only copy while the uploads run."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        folder_source(card);
        ui->destinations().set_primary_destination(std::nullopt);
        ui->destinations().set_backup_destination(std::nullopt);
        w().set_status_text({});
        c.arrange();
        ui->jobs().start_ingest();
        // Judged in the background: the folders may lie on a drive that hangs.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !w().busy(); }, 10000));
        EXPECT_EQ(w().status_text(), c.text);
    }
    // A primary beside the source whose name only starts like it passes these checks.
    fs::create_directories(dir / "Card A2");
    folder_source(card);
    ui->destinations().set_primary_destination(dir / "Card A2");
    w().set_status_text({});
    ui->jobs().start_ingest();
    EXPECT_EQ(w().status_text(), "Preparing Card A\u2026");
    EXPECT_TRUE(w().busy());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !w().busy(); }, 20000));
    // The ingest it started runs to its end before the test's folders go.
    const auto copied = [&] {
        std::error_code error;
        return fs::exists(dir / "Card A2", error) && !fs::is_empty(dir / "Card A2", error);
    };
    ASSERT_TRUE(QTest::qWaitFor([&] { return copied() && !ui->transfer().copying(); }, 20000));
}

// Try again in the transfer window prepares the ingest it showed once more, with that ingest's choices:
// a destination chosen in the Ingest window since is not where it copies.
TEST_F(IngestUiTest, TryAgainPreparesTheIngestItShowedOnceMore) {
    const auto files_below = [](const fs::path& root) {
        std::vector<std::string> names;
        std::error_code error;
        for (auto it = fs::recursive_directory_iterator(root, error); !error && it != fs::end(it); it.increment(error))
            if (it->is_regular_file()) names.push_back(it->path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    };
    folder_source(card);
    ASSERT_TRUE(settle());
    ui->destinations().set_primary_destination(dir / "Primary");
    ui->jobs().start_ingest();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !w().busy() && ui->transfer_window().finished(); }, 20000))
        << w().status_text().toStdString();
    ASSERT_EQ(std::ranges::count(files_below(dir / "Primary"), "IMG_0002.JPG"), 1);
    for (const auto& entry : fs::recursive_directory_iterator(dir / "Primary"))
        if (entry.path().filename() == "IMG_0002.JPG") fs::remove(entry.path());

    ui->destinations().set_primary_destination(dir / "Elsewhere");
    ui->transfer_window().try_again();
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return std::ranges::count(files_below(dir / "Primary"), "IMG_0002.JPG") == 1; }, 20000))
        << ui->transfer_window().status_text().toStdString();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !ui->transfer().copying() && ui->transfer_window().finished(); }, 20000));
    EXPECT_TRUE(files_below(dir / "Elsewhere").empty());
    EXPECT_TRUE(ui->jobs().batches_in_preparation().empty());
}

// Start takes the capture data the window read while the card is as the window listed it, and reads it
// again once the card changed. The window's capture data stands in for ExifTool's: IMG_0002.JPG captured in
// 2019, its file time of today.
TEST_F(IngestUiTest, StartUsesTheWindowsCaptureDataUnlessTheCardChangedSince) {
    struct Case {
        std::string what;
        std::function<void(const fs::path&)> since;
        bool reused;
    };
    const std::vector<Case> cases{
        {"nothing changed", [](const fs::path&) {}, true},
        {"a file added", [](const fs::path& root) { write_file(root / "DCIM/100CANON/IMG_0004.JPG", "new"); }, false},
        {"a file rewritten", [](const fs::path& root) { write_file(root / "DCIM/100CANON/IMG_0001.JPG", "edited"); },
         false},
    };
    int number = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path root = dir / fmt::format("Card {}", ++number);
        fs::copy(card, root, fs::copy_options::recursive);
        folder_source(root);
        ASSERT_TRUE(settle());
        clock::CaptureMap captures;
        captures[root / "DCIM/100CANON/IMG_0002.JPG"].captured = platform::LocalDateTime{
            .year = 2019, .month = 3, .day = 4};
        ui->source_card().on_capture_dates(ui->source_card().source_generation(),
                                           IngestSourceCard::CaptureResult{std::move(captures), {}});
        c.since(root);
        const fs::path primary = dir / fmt::format("Primary {}", number);
        fs::create_directories(primary);
        ui->destinations().set_primary_destination(primary);
        ui->jobs().start_ingest();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !w().busy() && ui->transfer_window().finished(); }, 20000))
            << w().status_text().toStdString();
        std::optional<fs::path> copied;
        for (const auto& entry : fs::recursive_directory_iterator(primary))
            if (entry.path().filename() == "IMG_0002.JPG") copied = entry.path().lexically_relative(primary);
        ASSERT_TRUE(copied);
        EXPECT_EQ(*copied->begin() == "2019", c.reused) << *copied;
    }
}

// Start pressed while the window still reads the capture data waits for that read rather than making a
// second one, and then takes its data.
TEST_F(IngestUiTest, StartWaitsForTheCaptureDataTheWindowIsReading) {
    folder_source(card);
    ASSERT_TRUE(settle());
    const std::uint64_t generation = ui->source_card().source_generation();
    // The window as it is between its scan and its capture read.
    ui->source_card().on_source_scanned(
        generation, IngestSourceCard::ScanResult(SourceScan{.files = ui->source_card().source_scan()->files}));
    ui->destinations().set_primary_destination(dir / "Primary");
    ui->jobs().start_ingest();
    ASSERT_TRUE(QTest::qWaitFor([&] { return ui->jobs().waiting_for_window_captures(); }, 10000));
    EXPECT_TRUE(w().busy());
    clock::CaptureMap captures;
    captures[card / "DCIM/100CANON/IMG_0002.JPG"].captured = platform::LocalDateTime{
        .year = 2019, .month = 3, .day = 4};
    ui->source_card().on_capture_dates(generation, IngestSourceCard::CaptureResult{std::move(captures), {}});
    EXPECT_FALSE(ui->jobs().waiting_for_window_captures());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !w().busy() && ui->transfer_window().finished(); }, 20000))
        << w().status_text().toStdString();
    EXPECT_TRUE(fs::exists(dir / "Primary/2019/03 March/IMG_0002.JPG"));
}

TEST_F(IngestUiTest, NothingIsShownWithoutASourceOrAPrimary) {
    ui->jobs().start_ingest();
    EXPECT_EQ(w().status_text(), "");
    folder_source(card);
    ui->jobs().start_ingest();
    EXPECT_EQ(w().status_text(), "");
    EXPECT_FALSE(w().busy());
}

TEST_F(IngestUiTest, OptionIndexesAndSettings) {
    struct Case {
        int verification, photo_filter, locked_filter, open_mode;
        settings::Verification v;
        settings::PhotoFilter f;
        settings::LockedFilter l;
        settings::OpenMode o;
    };
    for (const Case c : {Case{0, 1, 1, 1, settings::Verification::Transfer, settings::PhotoFilter::Raw,
                              settings::LockedFilter::Locked, settings::OpenMode::DontOpen},
                         Case{1, 2, 2, 0, settings::Verification::Source, settings::PhotoFilter::Jpeg,
                              settings::LockedFilter::Unlocked, settings::OpenMode::AfterIngest},
                         Case{2, 0, 0, 2, settings::Verification::SourceAndDestination, settings::PhotoFilter::Both,
                              settings::LockedFilter::Both, settings::OpenMode::AfterIngest},
                         Case{7, -1, 9, -3, settings::Verification::SourceAndDestination, settings::PhotoFilter::Both,
                              settings::LockedFilter::Both, settings::OpenMode::AfterIngest}}) {
        SCOPED_TRACE(c.verification);
        w().set_verification(c.verification);
        w().set_photo_filter(c.photo_filter);
        w().set_locked_filter(c.locked_filter);
        w().set_open_mode(c.open_mode);
        const settings::IngestSettings collected = ui->options().collect_settings();
        EXPECT_EQ(collected.verification, c.v);
        EXPECT_EQ(collected.filter, c.f);
        EXPECT_EQ(collected.locked, c.l);
        EXPECT_EQ(collected.open_mode, c.o);
        ui->options().apply_options(collected);
        EXPECT_EQ(w().verification(), std::min(c.verification, 2));
        EXPECT_EQ(ui->options().collect_settings(), collected);
    }
    w().set_project_name("  Shoot  ");
    EXPECT_EQ(ui->options().collect_settings().project, "Shoot");
}

TEST_F(IngestUiTest, OptionsAreWorkingValuesUntilSavedAsDefaults) {
    ui->open();
    EXPECT_TRUE(w().options_saved());
    ui->options().toggle_media_type(1);
    EXPECT_FALSE(w().copy_video());
    EXPECT_TRUE(settings->ingest.types.video);  // stored, but the options keep their saved values
    EXPECT_FALSE(w().options_saved());
    ui->options().open_options();
    w().set_verification(0);
    ui->options().close_options(false);
    EXPECT_EQ(w().verification(), 2);
    ui->options().save_options_as_defaults();
    EXPECT_FALSE(settings->ingest.types.video);
    EXPECT_TRUE(w().options_saved());
    EXPECT_TRUE(fs::exists(config / "settings.json"));
    ui->options().media_types_all("nope");
    EXPECT_TRUE(w().copy_photos());
    EXPECT_FALSE(w().copy_audio());
    ui->options().media_types_all("all");
    EXPECT_TRUE(w().copy_audio() && w().copy_video());
}

// A save that fails is logged under the Ingest window's own target, with the error alone.
TEST_F(IngestUiTest, AFailedSaveIsLoggedAsTheIngestWindowsSaveFailure) {
    fs::remove_all(config);
    write_file(config, "a file where the folder should be");
    const std::string error = settings::Settings{}.save(config / "settings.json").error();
    ui->open();
    const testing::LogCapture log("reelwarden::ingest::ui");
    ui->options().save_options_as_defaults();
    const auto lines = log.lines();
    EXPECT_EQ(std::ranges::count(lines, "error: cannot save settings: " + error), 1) << fmt::format("{}", lines);
}

TEST_F(IngestUiTest, TheTemplatePopupStoresOnlyAValidTemplate) {
    const settings::MediaTemplate audio = settings->ingest.templates.audio;
    ui->options().open_template(5);
    EXPECT_EQ(w().template_kind(), 5);
    EXPECT_TRUE(w().template_open());
    w().set_template_row(w().template_row().with_folder("{nonsense}"));
    ui->options().close_template(true);
    EXPECT_FALSE(w().template_open());
    EXPECT_EQ(settings->ingest.templates.audio, audio);
    ui->options().open_template(-1);
    w().set_template_row(w().template_row().with_folder("{year4}/Stills"));
    ui->options().close_template(true);
    EXPECT_EQ(settings->ingest.templates.photos.folder, "{year4}/Stills");
    w().set_copy_photos(true);
    ui->options().open_template(0);
    w().set_template_row(w().template_row().with_folder("{year4}/{"));
    settings->ingest.templates.photos.folder = "{oops}";
    ui->refresh();
    EXPECT_TRUE(w().template_error().startsWith("Photos folder template: "));
}

TEST_F(IngestUiTest, CloudRolesAndTheirRefusal) {
    settings->cloud.accounts = {
        {.id = "a", .provider = settings::CloudProvider::BackblazeB2, .label = " ", .bucket = "bkt", .connected = true},
        {.id = "b",
         .provider = settings::CloudProvider::AmazonS3,
         .label = "Studio",
         .bucket = "b2",
         .path = "Projects",
         .connected = true},
        {.id = "off", .provider = settings::CloudProvider::Wasabi, .bucket = "w", .connected = false},
    };
    ui->destinations().set_primary_destination(dir / "Primary");
    ui->destinations().set_cloud_backup("a");
    EXPECT_TRUE(w().backup_is_cloud());
    EXPECT_EQ(w().backup_name(), "bkt");
    EXPECT_EQ(w().backup_folder(), "bkt");
    EXPECT_EQ(w().backup_free(), "Backblaze B2 \u00b7 cloud");
    ui->destinations().set_cloud_primary("a");
    EXPECT_EQ(w().status_text(), "That account is already the Backup.");
    EXPECT_EQ(w().primary_name(), "Primary");
    ui->destinations().set_cloud_primary("unknown");  // a folder stays
    EXPECT_EQ(ui->destinations().destination_folder(Slot::Primary), dir / "Primary");
    ui->destinations().set_cloud_primary("b");
    EXPECT_EQ(w().primary_folder(), "b2 / Projects");
    EXPECT_EQ(ui->destinations().destination_folder(Slot::Primary), std::nullopt);
    const auto& rows = w().volumes().rows();
    ASSERT_EQ(rows.size(), 2u);  // the account that is not connected is not listed
    EXPECT_TRUE(rows[0].used && rows[1].used && rows[1].cloud);
    settings->cloud.accounts[0].connected = false;
    ui->destinations().revalidate_destinations();
    EXPECT_FALSE(w().has_backup());
    EXPECT_TRUE(w().has_primary());
}

// A drag is taken by its shape while it hovers, without a look at any drive (one may hang); dropped, it is
// judged in the background as Start judges it, and what the role must refuse is refused with the reason.
TEST_F(IngestUiTest, DropsAreJudgedByRole) {
    folder_source(card);
    ui->destinations().set_primary_destination(dir / "Primary");
    const auto text = [](const fs::path& path) { return DragData{.text = "reelwarden-volume:" + path.string()}; };
    const auto files = [](std::vector<fs::path> paths) { return DragData{.files = std::move(paths)}; };
    fs::create_directories(card / "sub");
    fs::create_directories(dir / "Primary/sub");
    write_file(dir / "file.txt", "x");
    fs::create_symlink(dir / "Backup", dir / "backup link");
    fs::create_symlink(card, dir / "card link");
    struct Case {
        Slot role;
        DragData item;
        bool accepted;
    };
    const std::vector<Case> hovering{
        {Slot::Backup, text(dir / "missing"), true},
        {Slot::Backup, files({dir / "file.txt"}), true},
        {Slot::Backup, files({dir / "Backup", dir / "Primary"}), false},
        {Slot::Backup, DragData{.text = std::string("reelwarden-volume:")}, false},
        {Slot::Backup, DragData{.text = std::string("something else"), .files = std::vector<fs::path>{dir / "Backup"}},
         false},
        {Slot::Source, DragData{.text = std::string("reelwarden-cloud:acc")}, false},
        {Slot::Primary, DragData{.text = std::string("reelwarden-cloud:acc")}, true},
    };
    for (std::size_t i = 0; i < hovering.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(ui->drops().accepts_drop(hovering[i].role, hovering[i].item), hovering[i].accepted);
    }

    const auto role_folder = [&](Slot role) {
        if (role != Slot::Source) return ui->destinations().destination_folder(role);
        return ui->source_card().source() ? std::optional(ui->source_card().source()->path) : std::nullopt;
    };
    const std::vector<Case> dropped{
        {Slot::Backup, text(dir / "Primary"), false},
        {Slot::Backup, text(dir / "Primary/sub"), false},
        {Slot::Backup, text(dir.path()), false},
        {Slot::Primary, text(card), false},
        {Slot::Primary, text(card / "sub"), false},
        {Slot::Primary, text(dir / "card link/sub"), false},  // the source reached through a link
        {Slot::Backup, text(card / "sub"), false},
        {Slot::Backup, text(dir / "card link"), false},
        {Slot::Source, text(dir / "Primary"), false},
        {Slot::Source, text(dir.path()), true},
        {Slot::Backup, files({dir / "file.txt"}), false},
        {Slot::Backup, files({dir / "backup link"}), true},
        {Slot::Backup, text(dir / "missing"), false},
    };
    for (std::size_t i = 0; i < dropped.size(); ++i) {
        SCOPED_TRACE(i);
        const Case& c = dropped[i];
        const auto before = role_folder(c.role);
        w().set_status_text({});
        ui->drops().drop(c.role, c.item);
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return !w().status_text().isEmpty() || role_folder(c.role) != before; }, 10000));
        EXPECT_EQ(role_folder(c.role) != before, c.accepted) << w().status_text().toStdString();
        if (c.role == Slot::Source) folder_source(card);
        if (c.role == Slot::Backup) ui->destinations().set_backup_destination(before);
    }
    EXPECT_EQ(ui->destinations().destination_folder(Slot::Primary), dir / "Primary");

    ui->drops().drop(Slot::Backup, files({dir / "backup link"}));
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return ui->destinations().destination_folder(Slot::Backup).has_value(); }, 10000));
    EXPECT_EQ(ui->destinations().destination_folder(Slot::Backup), dir / "backup link");
    ui->drops().drop(Slot::Backup, files({dir / "file.txt"}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !w().status_text().isEmpty(); }, 10000));
    EXPECT_EQ(w().status_text(), "Only a single folder or drive can be dropped here.");
    w().set_status_text({});
    ui->drops().folder_chosen(Slot::Backup, dir / "Primary/sub");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !w().status_text().isEmpty(); }, 10000));
    EXPECT_EQ(w().status_text(),
              "That folder is already in use: the backup can't be the primary folder, inside it, or on the source.");
    EXPECT_EQ(ui->destinations().destination_folder(Slot::Backup), dir / "backup link");

    // A Primary inside the source is refused where it is chosen, with the words Start would refuse it with.
    w().set_status_text({});
    ui->drops().folder_chosen(Slot::Primary, dir / "card link/sub");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !w().status_text().isEmpty(); }, 10000));
    EXPECT_EQ(w().status_text(), "A destination can't be inside the source.");
    EXPECT_EQ(ui->destinations().destination_folder(Slot::Primary), dir / "Primary");
    reelwarden::ingest::IngestChoice choice{.source_root = card};
    choice.primary = {dir / "card link/sub", "sub", {}};
    EXPECT_EQ(reelwarden::ingest::start_refusal(choice), desktop::utf8_text(w().status_text()));
}

// Every background handler runs also when its job threw.
TEST_F(IngestUiTest, HandlersOfFailedJobsStillEndTheirState) {
    const bg::TaskFailed boom{"boom"};
    w().set_busy(true);
    ui->jobs().on_ingest_plan(3, std::unexpected(boom));
    EXPECT_FALSE(w().busy());
    EXPECT_EQ(w().status_text(), "The ingest could not be prepared: boom");
    EXPECT_FALSE(ui->jobs().batches_in_preparation().contains(3));

    w().set_busy(true);
    ui->volume_list().on_eject("CARD", std::unexpected(boom));
    EXPECT_FALSE(w().busy());
    EXPECT_EQ(w().status_text(), "Couldn't eject CARD: boom");

    ui->volume_list().refresh_volumes();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !ui->volume_list().volumes_listing(); }, 10000));
    ui->volume_list().refresh_volumes();
    EXPECT_TRUE(ui->volume_list().volumes_listing());
    ui->volume_list().on_volume_list(std::unexpected(boom));
    EXPECT_FALSE(ui->volume_list().volumes_listing());

    w().set_speed_test_running(true);
    ui->drive_health().on_speed_test(dir.path(), std::unexpected(boom));
    EXPECT_FALSE(w().speed_test_running());
    EXPECT_FALSE(ui->drive_health().speed_test_running());
    EXPECT_EQ(w().speed_test_status(), "The test failed: boom");
}

TEST_F(IngestUiTest, TheMountReaction) {
    settings->preferences.on_mount = settings::MountAction::Nothing;
    ingest_ui::on_card_mounted(*ui, card);
    EXPECT_FALSE(ui->refresh_timer_active());
    settings->preferences.on_mount = settings::MountAction::Ingest;
    ingest_ui::on_card_mounted(*ui, card);
    EXPECT_TRUE(ui->refresh_timer_active());
    // The listing that shows the card makes it the source, replacing a folder source.
    folder_source(dir / "Primary");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !ui->volume_list().volumes_listing(); }, 10000));
    ui->volume_list().set_pending_source(card);
    const volumes::Volume mounted{.root = card, .label = "EOS_DIGITAL", .used = 5, .total = 10, .card = true};
    ui->volume_list().on_volume_list(std::vector<volumes::Volume>{mounted});
    ASSERT_TRUE(ui->source_card().source() && ui->source_card().source()->volume);
    EXPECT_EQ(w().source_kind(), 1);
    EXPECT_EQ(w().source_scope(), "Whole card");
    EXPECT_EQ(w().source_summary(), "5 B used \u00b7 scanning\u2026");
    // Unplugged: the source goes within one listing.
    ui->volume_list().on_volume_list(std::vector<volumes::Volume>{});
    EXPECT_FALSE(ui->source_card().source());
    // Taking a card used up the automatic choice; opening again in Disks mode brings it back. A pending card
    // that is not listed is dropped, and the first listed card is taken.
    ui->volume_list().on_volume_list(std::vector<volumes::Volume>{mounted});
    EXPECT_FALSE(ui->source_card().source());
    ui->close_window();
    ui->open();
    EXPECT_TRUE(ui->volume_list().auto_source_pending());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !ui->volume_list().volumes_listing(); }, 10000));
    // The machine's own listing may have taken a card another test mounted meanwhile, using the choice up.
    ui->source_card().set_source(std::nullopt);
    ui->volume_list().set_auto_source_pending(true);
    ui->volume_list().set_pending_source(dir / "nowhere");
    ui->volume_list().on_volume_list(std::vector<volumes::Volume>{mounted});
    ASSERT_TRUE(ui->source_card().source());
    EXPECT_EQ(ui->source_card().source()->path, card);
}

// Destinations remembered from the last run are restored before the volumes are listed; once they are,
// each card reads as its drive, or as its folder on that drive, as a choice from the volume tiles does.
// Recent folders whose names are not UTF-8 read apart, with their odd bytes escaped; choosing one takes that
// very folder, and the card names it as the list did.
TEST_F(IngestUiTest, ARecentFolderWhoseNameIsNotUtf8IsTheOneChosen) {
    const fs::path acute = dir / "caf\xE9", grave = dir / "caf\xE8";
    fs::create_directories(acute);
    fs::create_directories(grave);
    settings->ingest.recent_dests = {acute, grave};
    ui->destinations().set_primary_destination(dir / "Primary");
    const QString shown_acute = QString::fromStdString(dir.path().string()) + QStringLiteral("/caf\\xE9");
    const QString shown_grave = QString::fromStdString(dir.path().string()) + QStringLiteral("/caf\\xE8");
    ASSERT_EQ(w().primary_recent_folders(), (QStringList{shown_acute, shown_grave}));
    w().primary_path(shown_grave);
    ASSERT_TRUE(QTest::qWaitFor([&] { return ui->destinations().primary() != dir / "Primary"; }, 10000))
        << "judged in the background";
    ASSERT_TRUE(ui->destinations().primary());
    EXPECT_EQ(*ui->destinations().primary(), grave);
    EXPECT_EQ(w().primary_folder(), shown_grave);
    EXPECT_EQ(w().primary_name(), QStringLiteral("caf\\xE8"));
    ui->destinations().set_backup_destination(acute);
    EXPECT_EQ(w().backup_folder(), shown_acute);
    EXPECT_EQ(w().backup_name(), QStringLiteral("caf\\xE9"));
}

// A recent Primary is judged where it is chosen, as a folder from the Primary's dialog is: inside the source
// or over the Backup it is refused with the same words, and the Primary stays as it was.
TEST_F(IngestUiTest, ARecentPrimaryTheRolesRefuseIsRefusedWhereItIsChosen) {
    folder_source(card);
    fs::create_directories(card / "sub");
    fs::create_directories(dir / "Backup/sub");
    fs::create_directories(dir / "Elsewhere");
    ui->destinations().set_backup_destination(dir / "Backup");
    settings->ingest.recent_dests = {card / "sub", dir / "Backup/sub", dir / "Elsewhere"};
    ui->destinations().set_primary_destination(dir / "Primary");
    ASSERT_EQ(w().primary_recent_folders().size(), 3);
    struct Case {
        fs::path chosen;
        QString status;  // empty: taken
    };
    const Case cases[] = {
        {card / "sub", "A destination can't be inside the source."},
        {dir / "Backup/sub",
         "That folder is already in use: the backup can't be the primary folder, inside it, or on the source."},
        {dir / "Elsewhere", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.chosen.string());
        w().set_status_text(QString());
        w().primary_path(QString::fromStdString(c.chosen.string()));
        // Judged in the background: taken, or refused with the reason shown.
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return !w().status_text().isEmpty() || ui->destinations().primary() != dir / "Primary"; }, 10000));
        ASSERT_TRUE(ui->destinations().primary());
        if (c.status.isEmpty()) {
            EXPECT_EQ(*ui->destinations().primary(), c.chosen);
        } else {
            EXPECT_EQ(w().status_text(), c.status);
            EXPECT_EQ(*ui->destinations().primary(), dir / "Primary");
        }
    }
}

TEST_F(IngestUiTest, RestoredDestinationsReadAsTheirDrivesOnceTheVolumesAreListed) {
    std::string why;
    const auto primary_drive = testing::MountedImage::create(testing::MountedImage::Format::Ext4, "PRIMARY", why);
    if (!primary_drive) GTEST_SKIP() << "no drive image: " << why;
    const auto backup_drive = testing::MountedImage::create(testing::MountedImage::Format::Ext4, "BACKUP", why);
    if (!backup_drive) GTEST_SKIP() << "no drive image: " << why;
    fs::create_directories(primary_drive->root() / "Day 1");
    fs::create_directories(backup_drive->root() / "Day 1");
    struct Expected {
        QString name;
        bool is_folder;
    };
    struct Case {
        const char* what;
        fs::path primary, backup;
        Expected primary_card, backup_card;
    };
    const std::vector<Case> cases = {
        {"the drives' roots", primary_drive->root(), backup_drive->root(), {"PRIMARY", false}, {"BACKUP", false}},
        {"folders on them",
         primary_drive->root() / "Day 1",
         backup_drive->root() / "Day 1",
         {"Day 1", true},
         {"Day 1", true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ui->close_window();
        settings->ingest.dest_primary = settings::StoredPath(c.primary);
        settings->ingest.dest_backup = settings::StoredPath(c.backup);
        ui->open();
        ASSERT_TRUE(QTest::qWaitFor([&] { return ui->volume_list().volume_for_path(c.backup).has_value(); }, 10000));
        EXPECT_TRUE(QTest::qWaitFor([&] { return w().backup_on_volume(); }, 1000));
        EXPECT_EQ(w().primary_name(), c.primary_card.name);
        EXPECT_EQ(w().primary_is_folder(), c.primary_card.is_folder);
        EXPECT_TRUE(w().primary_on_volume());
        EXPECT_EQ(w().primary_volume(), "PRIMARY");
        EXPECT_EQ(w().backup_name(), c.backup_card.name);
        EXPECT_EQ(w().backup_is_folder(), c.backup_card.is_folder);
        EXPECT_EQ(w().backup_volume(), "BACKUP") << "the backup's menu offers to eject its drive";
    }
}

// "Backup is on the same drive as Primary" is said only once the volumes are listed, and follows each
// listing: a refresh before the first one knows of no drive, and a listing that changes the drives changes
// the warning although neither card's name changes.
TEST_F(IngestUiTest, TheSameDriveWarningWaitsForTheVolumesAndFollowsThem) {
    const QString same_drive = "Doesn't protect against the drive failing or being lost.";
    std::string why;
    const auto primary_drive = testing::MountedImage::create(testing::MountedImage::Format::Ext4, "DAY1_A", why);
    if (!primary_drive) GTEST_SKIP() << "no drive image: " << why;
    const auto backup_drive = testing::MountedImage::create(testing::MountedImage::Format::Ext4, "DAY1_B", why);
    if (!backup_drive) GTEST_SKIP() << "no drive image: " << why;
    const fs::path primary = primary_drive->root() / "Day 1";
    const fs::path backup = backup_drive->root() / "Day 1";
    fs::create_directories(primary);
    fs::create_directories(backup);
    settings->ingest.dest_primary = settings::StoredPath(primary);
    settings->ingest.dest_backup = settings::StoredPath(backup);
    ui->open();
    EXPECT_EQ(w().backup_warning(), "") << "the window opens before its first listing";
    ASSERT_TRUE(QTest::qWaitFor([&] { return ui->volume_list().volume_for_path(backup).has_value(); }, 10000));
    QTest::qWait(50);
    EXPECT_EQ(w().backup_warning(), "") << "each destination on a listed drive of its own";

    const volumes::Volume a{.root = primary_drive->root(), .label = "DAY1_A", .total = 10};
    const volumes::Volume b{.root = backup_drive->root(), .label = "DAY1_B", .total = 10};
    const volumes::Volume holding_both{.root = primary_drive->root().parent_path().parent_path(), .total = 10};
    struct Case {
        const char* what;
        std::vector<volumes::Volume> listed;
        QString warning;
    };
    const std::vector<Case> cases = {
        {"neither drive listed", {}, same_drive},
        {"the primary's drive alone listed", {a}, ""},
        {"one drive holding both folders", {holding_both}, same_drive},
        {"each on its own drive again", {a, b}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ui->volume_list().on_volume_list(c.listed);
        EXPECT_EQ(w().backup_warning(), c.warning);
        EXPECT_EQ(w().primary_name(), "Day 1");
    }
}

// Destinations that read alike are told apart in the footer as the transfer window tells them apart: folders
// by the folders above them, drives of one label by their folders; and so are the two drives' tiles.
TEST_F(IngestUiTest, DestinationsNamedAlikeAreToldApart) {
    folder_source(card);
    ASSERT_TRUE(settle());
    ui->destinations().set_primary_destination(dir / "a/race1");
    ui->destinations().set_backup_destination(dir / "b/race1");
    EXPECT_EQ(w().plan_summary(), "2 media types \u00b7 4 files \u00b7 28 B \u2192 a/race1 + b/race1");
    ui->destinations().set_backup_destination(dir / "b/race2");
    EXPECT_EQ(w().plan_summary(), "2 media types \u00b7 4 files \u00b7 28 B \u2192 race1 + race2");

    std::string why;
    const auto first = testing::MountedImage::create(testing::MountedImage::Format::Ext4, "EXTREME_SSD", why);
    if (!first) GTEST_SKIP() << "no drive image: " << why;
    const auto second = testing::MountedImage::create(testing::MountedImage::Format::Ext4, "EXTREME_SSD", why);
    if (!second) GTEST_SKIP() << "no drive image: " << why;
    ui->volume_list().refresh_volumes();
    ASSERT_TRUE(QTest::qWaitFor([&] { return ui->volume_list().volume_for_path(second->root()).has_value(); }, 10000));
    const QString first_name = QString::fromStdString("EXTREME_SSD (" + first->root().string() + ")");
    const QString second_name = QString::fromStdString("EXTREME_SSD (" + second->root().string() + ")");
    QStringList tiles;
    for (const VolumeEntry& row : w().volumes().rows()) tiles << row.name;
    EXPECT_TRUE(tiles.contains(first_name) && tiles.contains(second_name)) << tiles.join(" | ").toStdString();
    EXPECT_FALSE(tiles.contains("EXTREME_SSD"));

    ui->destinations().set_primary_destination(first->root());
    ui->destinations().set_backup_destination(second->root());
    EXPECT_EQ(w().primary_name(), "EXTREME_SSD");
    EXPECT_EQ(w().plan_summary(),
              "2 media types \u00b7 4 files \u00b7 28 B \u2192 " + first_name + " + " + second_name);
}

// The preview says how far the capture dates that name its folders are: "may change" while ExifTool starts
// (and reads), and, read without ExifTool, that they are the files' own.
TEST_F(IngestUiTest, ThePreviewSaysWhatTheCaptureDatesAre) {
    const auto starting = std::make_shared<exiftool::ExifToolCell>();
    ui->close_window();
    auto built = ingest_ui::build(settings, config / "settings.json", starting);
    ASSERT_TRUE(built) << built.error();
    ui = *built;
    EXPECT_EQ(w().resolves_to(), "Resolves to (Primary)");
    folder_source(card);
    ASSERT_TRUE(QTest::qWaitFor([&] { return ui->source_card().source_scan().has_value(); }, 10000));
    QTest::qWait(300);  // the window looks for ExifTool every 100 ms: it still starts
    ASSERT_FALSE(ui->source_card().source_scan()->captures);
    ASSERT_EQ(w().preview_rows().rows().size(), 2u);
    EXPECT_EQ(w().resolves_to(), "Resolves to (Primary) \u00b7 may change once capture dates are read");
    EXPECT_EQ(w().capture_dates_note(), "");

    starting->mark_unavailable();
    ASSERT_TRUE(settle());
    EXPECT_EQ(w().resolves_to(), "Resolves to (Primary)");
    EXPECT_EQ(w().capture_dates_title(), "ExifTool is missing");  // this test's ExifTool never started
    EXPECT_EQ(w().capture_dates_note(), "Capture dates are the files' own dates.");
    ui->source_card().set_source(std::nullopt);
    EXPECT_EQ(w().capture_dates_note(), "");
}

TEST_F(IngestUiTest, AnotherSourceDropsTheShiftTimesPopup) {
    folder_source(card);
    ASSERT_TRUE(settle());
    ui->time_shift().open_time_shift();
    ASSERT_TRUE(w().time_shift_open());
    ASSERT_FALSE(w().time_shift_groups().rows().empty());
    ui->time_shift().shift_minutes(0, "", "1", "30");
    EXPECT_EQ(w().time_shift_groups().rows()[0].minutes, "30");
    folder_source(dir / "Primary");
    EXPECT_FALSE(w().time_shift_open());
    EXPECT_TRUE(w().time_shift_groups().rows().empty());
    ui->time_shift().close_time_shift(true);  // a late Done applies nothing typed for the other card
    EXPECT_TRUE(ui->time_shift().time_shifts().empty());
}

TEST_F(IngestUiTest, TimeShiftsApplyAfterDone) {
    folder_source(card);
    ui->time_shift().open_time_shift();
    EXPECT_EQ(w().status_text(), "Reading the capture dates\u2026 try again in a moment.");
    ASSERT_TRUE(settle());
    ui->time_shift().open_time_shift();
    ui->time_shift().shift_minutes(0, "", "1.5", "");
    EXPECT_EQ(w().time_shift_groups().rows()[0].error, "Whole numbers only, e.g. -1");
    ui->time_shift().shift_minutes(0, "", "0", "90");
    EXPECT_EQ(w().time_shift_groups().rows()[0].minutes, "90");
    ui->time_shift().close_time_shift(true);
    EXPECT_EQ(ui->time_shift().time_shifts().size(), 1u);
    EXPECT_EQ(ui->time_shift().time_shifts().begin()->second, 5400);
    EXPECT_EQ(w().clock_title(), "Times shifted");
    ui->time_shift().open_time_shift();
    EXPECT_EQ(w().time_shift_groups().rows()[0].hours, "1");
    EXPECT_EQ(w().time_shift_groups().rows()[0].minutes, "30");
    ui->time_shift().clear_shifts();
    ui->time_shift().close_time_shift(false);
    EXPECT_EQ(ui->time_shift().time_shifts().begin()->second, 5400);
}

// One camera's card on a computer on UTC: photos timed in the camera's zone (+09:00), and a clip the camera
// timed in UTC, the first file. The clip already holds the zone's part of a shift: the suggested zone shift
// leaves its time as it is, any other shift moves it by all but that part, and a time typed for it gives
// the camera the shift that moves it there.
TEST_F(IngestUiTest, TheFirstFileTimedInUtcTakesTheShiftLessItsZonePart) {
    if (!testing::have_program("exiftool") || !testing::have_program("ffmpeg"))
        GTEST_SKIP() << "needs exiftool and ffmpeg";
    REELWARDEN_SKIP_WITHOUT_TZ("Etc/UTC");
    const testing::TimeZone utc{"Etc/UTC"};
    auto pool = exiftool::ExifToolPool::start({"exiftool"});
    ASSERT_TRUE(pool) << exiftool::describe(pool.error());
    const auto cell = std::make_shared<exiftool::ExifToolCell>();
    cell->set(*pool);
    ui->close_window();
    auto built = ingest_ui::build(settings, config / "settings.json", cell);
    ASSERT_TRUE(built) << built.error();
    ui = *built;
    const fs::path camera = dir / "Card Z/DCIM/100EOSR5";
    fs::create_directories(camera);
    ASSERT_TRUE(testing::ffmpeg("-f lavfi -i color=c=gray:s=16x16 -frames:v 1", camera / "IMG_0001.JPG"));
    ASSERT_TRUE(testing::run_tool(
        "exiftool -q -overwrite_original '-Model=Canon EOS R5' '-DateTimeOriginal=2026:11:20 18:00:00' "
        "-OffsetTimeOriginal=+09:00 " +
        testing::quoted(camera / "IMG_0001.JPG")));
    ASSERT_TRUE(
        testing::ffmpeg("-f lavfi -i testsrc=size=64x36:rate=25 -t 0.2 -metadata creation_time=2026-11-20T09:10:00Z "
                        "-metadata 'model=Canon EOS R5' -movflags use_metadata_tags",
                        camera / "MVI_0002.MP4"));
    folder_source(dir / "Card Z");
    ASSERT_TRUE(settle());
    ui->time_shift().open_time_shift();
    ASSERT_EQ(w().time_shift_groups().rows().size(), 1u);
    EXPECT_EQ(w().time_shift_groups().rows()[0].suggested.toStdString(), "\u22129 h");
    ui->time_shift().use_suggested_shift(0);
    EXPECT_EQ(w().time_shift_groups().rows()[0].first_file.toStdString(),
              "First file 20-11-2026 09:10 \u00b7 2026-11-20/Video");
    struct Case {
        const char *hours, *minutes, *first_file;
    };
    for (const Case& c :
         {Case{"-9", "-5", "First file 20-11-2026 09:10 \u2192 20-11-2026 09:05 \u00b7 2026-11-20/Video"},
          Case{"-2", "", "First file 20-11-2026 09:10 \u2192 20-11-2026 16:10 \u00b7 2026-11-20/Video"}}) {
        SCOPED_TRACE(c.first_file);
        ui->time_shift().shift_minutes(0, "", c.hours, c.minutes);
        EXPECT_EQ(w().time_shift_groups().rows()[0].first_file.toStdString(), c.first_file);
    }
    ui->time_shift().shift_first_file(0, "20-11-2026 09:05");
    const TimeShiftGroup& typed = w().time_shift_groups().rows()[0];
    EXPECT_EQ(typed.first_file.toStdString(),
              "First file 20-11-2026 09:10 \u2192 20-11-2026 09:05 \u00b7 2026-11-20/Video");
    EXPECT_EQ(typed.hours.toStdString() + " h " + typed.minutes.toStdString() + " min", "-9 h -5 min");
}

TEST_F(IngestUiTest, AFailedSnapshotClearsTheDragPicture) {
    ui->open();
    w().set_volume_drag_picture(QImage(4, 4, QImage::Format_RGBA8888));
    ASSERT_FALSE(w().volume_drag_image().isEmpty());
    w().set_pressed_volume("x");
    ui->volume_list().drag_image(100000, 100000, 124, 128, 12.5, -3.5);
    EXPECT_TRUE(w().volume_drag_image().isEmpty());
    EXPECT_EQ(w().volume_drag_hotspot_x(), 13);
    EXPECT_EQ(w().volume_drag_hotspot_y(), -4);
    EXPECT_EQ(w().pressed_volume(), "");
}

TEST_F(IngestUiTest, TheJobsLine) {
    EXPECT_EQ(w().jobs_text(), "No jobs running");
    auto account = testing::test_account("http://127.0.0.1:9");
    auto queue = testing::test_queue(account, std::nullopt);
    ui->jobs().set_upload_queue(queue);
    ui->jobs().update_status_line();
    EXPECT_EQ(w().jobs_text(), "No jobs running");
    EXPECT_FALSE(w().jobs_active());
    write_file(dir / "a.bin", std::string(1000, 'a'));
    write_file(dir / "b.bin", std::string(500, 'b'));
    auto other = testing::job_for(dir / "b.bin", "b");
    other.account = "disconnected";
    queue->enqueue({testing::job_for(dir / "a.bin", "a"), other});
    ui->jobs().update_status_line();
    EXPECT_EQ(w().jobs_text(), "Uploading 1 file \u00b7 2 KB left \u00b7 1 file waiting for a cloud connection");
    EXPECT_TRUE(w().jobs_active());
    EXPECT_FALSE(w().uploads_failed());
}

TEST_F(IngestUiTest, TheJobsLineOfPausedHeldAndFailedUploads) {
    write_file(dir / "a.bin", std::string(1000, 'a'));
    write_file(dir / "b.bin", std::string(2000, 'b'));
    write_file(dir / "c.bin", std::string(3000, 'c'));
    struct Queued {
        const char* file;
        const char* account;
        bool failed;
        bool held;
    };
    struct Case {
        const char* name;
        std::vector<Queued> jobs;
        bool paused;
        const char* text;
        bool active;
        bool failed;
    };
    const std::vector<Case> cases{
        {"one failed upload alone", {{"a.bin", "acc", true, false}}, false, "1 upload failed", false, true},
        {"uploading beside two failed",
         {{"a.bin", "acc", false, false}, {"b.bin", "acc", true, false}, {"c.bin", "acc", true, false}},
         false,
         "Uploading 1 file \u00b7 1 KB left \u00b7 2 uploads failed",
         true,
         true},
        {"paused",
         {{"a.bin", "acc", false, false}, {"b.bin", "acc", false, false}},
         true,
         "Uploads paused \u00b7 2 files \u00b7 3 KB left",
         true,
         false},
        {"paused with only jobs of a disconnected account",
         {{"a.bin", "gone", false, false}},
         true,
         "1 file waiting for a cloud connection",
         true,
         false},
        {"held jobs, one of them failed, are left out",
         {{"a.bin", "acc", false, true}, {"b.bin", "acc", true, true}, {"c.bin", "acc", false, false}},
         false,
         "Uploading 1 file \u00b7 3 KB left",
         true,
         false},
        {"only held jobs",
         {{"a.bin", "acc", false, true}, {"b.bin", "acc", true, true}},
         false,
         "No jobs running",
         false,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        cloud::RestoredQueue restored;
        std::uint64_t id = 1;
        for (const Queued& queued : c.jobs) {
            cloud::Job job = testing::job_for(dir / queued.file, queued.file);
            job.id = id++;
            job.account = queued.account;
            if (queued.failed) job.error = "403 Forbidden";
            job.held = queued.held;
            restored.jobs.push_back(std::move(job));
        }
        restored.next_id = id;
        auto queue = testing::test_queue(testing::test_account("http://127.0.0.1:9"), std::nullopt, "secret", restored);
        if (c.paused) queue->pause();
        ui->jobs().set_upload_queue(queue);
        ui->jobs().update_status_line();
        EXPECT_EQ(w().jobs_text(), c.text);
        EXPECT_EQ(w().jobs_active(), c.active);
        EXPECT_EQ(w().uploads_failed(), c.failed);
    }
}

// Quitting the program stops a copy under way as Cancel does: the file being copied is finished, nothing
// half written stays behind, and the run's log is written before the call returns. However loaded the
// machine, the stop comes while the first file is copied: a watch on the source's own tmpfs holds the
// copy's first read of it until the stop has been asked for.
// A drive mounted outside /media and /mnt, three levels down, and unplugged after it was chosen: its mount
// folder stays, empty, on the disk below. The card no longer shows that disk's free space, and Start refuses
// the destination rather than fill that disk, whether it was the drive itself or a folder on it.
TEST_F(IngestUiTest, ADestinationWhoseDriveWasUnpluggedIsRefusedAtStart) {
    const fs::path mount_point = dir / "srv/shuttle/PRIMARY";
    folder_source(card);
    ASSERT_TRUE(settle());
    for (const fs::path& root : {mount_point, mount_point / "Day 1"}) {
        SCOPED_TRACE(root.string());
        std::optional<testing::TmpfsMount> drive(std::in_place, mount_point, "96m");
        if (!drive->mounted()) GTEST_SKIP() << "a tmpfs cannot be mounted (it needs root)";
        fs::create_directories(root);
        ui->destinations().set_primary_destination(root);
        ASSERT_TRUE(QTest::qWaitFor([&] { return w().primary_free() == "101 MB free"; }, 5000))
            << w().primary_free().toStdString();
        drive.reset();
        ui->volume_list().refresh_volumes();
        EXPECT_TRUE(QTest::qWaitFor([&] { return w().primary_free() == "Not available"; }, 5000))
            << w().primary_free().toStdString();
        ui->jobs().start_ingest();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !w().busy(); }, 20000));
        EXPECT_EQ(w().status_text().toStdString(), root.string() + " is not reachable: its drive is not mounted.");
        EXPECT_TRUE(fs::is_empty(mount_point));
    }
}

// The threads of this process now.
std::size_t thread_count() {
    return static_cast<std::size_t>(std::distance(fs::directory_iterator("/proc/self/task"), fs::directory_iterator()));
}

// A destination whose file system stops answering (a hung share, a stuck FUSE mount) is measured by one
// thread, not one more with each refresh of the cards, and once it has not answered for a while its card
// says "Not available", and the popup and the warnings read no room on it; the other destination, on a drive
// that answers, is measured as before. Once the drive answers again, it is measured again.
TEST_F(IngestUiTest, ADriveThatStopsAnsweringIsMeasuredOnceAndReadsAsNotAvailable) {
    std::string why;
    testing::RefusingFs share(testing::RefusingFs::Refuses::nothing, why);
    if (!why.empty()) GTEST_SKIP() << why;
    folder_source(card);
    ASSERT_TRUE(settle());
    ui->destinations().set_primary_destination(share.root());
    ui->destinations().set_backup_destination(dir / "Backup");
    ASSERT_TRUE(QTest::qWaitFor([&] { return w().primary_free().endsWith(" free"); }, 5000))
        << w().primary_free().toStdString();
    ASSERT_TRUE(QTest::qWaitFor([&] { return w().backup_free().endsWith(" free"); }, 5000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return ui->drive_health().health_state(Slot::Primary).has_value(); }, 5000));
    QTest::qWait(200);  // the threads of the first measures and probes have ended
    const std::size_t before = thread_count();

    share.pause();
    const auto paused_at = std::chrono::steady_clock::now();
    w().set_backup_free({});
    for (int refresh = 0; refresh < 20; ++refresh) {
        ui->destinations().refresh_free_space();
        QTest::qWait(50);
    }
    // One waits on the drive; one of the Backup's may be under way.
    EXPECT_LE(thread_count(), before + 2) << "one measure waits on the drive, however often the cards refresh";
    EXPECT_TRUE(QTest::qWaitFor([&] { return w().backup_free().endsWith(" free"); }, 5000))
        << "the drive that answers is measured all the same";

    const auto waited = IngestDestinations::unanswered + std::chrono::seconds(1);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            ui->destinations().refresh_free_space();
            return w().primary_free() == "Not available";
        },
        static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(waited).count()) + 5000));
    EXPECT_GE(std::chrono::steady_clock::now() - paused_at, IngestDestinations::unanswered);
    EXPECT_LE(thread_count(), before + 2);
    const auto probe = ui->drive_health().health_state(Slot::Primary);
    ASSERT_TRUE(probe.has_value());
    EXPECT_EQ(probe->free, std::nullopt) << "no room is read on a drive that does not answer";

    share.resume();
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            ui->destinations().refresh_free_space();
            return w().primary_free().endsWith(" free");
        },
        5000))
        << w().primary_free().toStdString();
}

// No call of the window waits on a share that stops answering: a destination on it is given, a folder on it
// chosen and Start pressed, each answered at once; once the drive has not answered for a while, the press is
// refused in the room check's words, and so is the next one, at once. The share answering again, the folder
// chosen on it is taken.
TEST_F(IngestUiTest, AShareThatHangsHoldsNoCallOfTheWindow) {
    std::string why;
    testing::RefusingFs share(testing::RefusingFs::Refuses::nothing, why);
    if (!why.empty()) GTEST_SKIP() << why;
    fs::create_directories(share.folder() / "Day 1");
    fs::create_directories(share.folder() / "Day 2");
    folder_source(card);
    ASSERT_TRUE(settle());
    ui->destinations().set_backup_destination(dir / "Backup");
    ASSERT_TRUE(QTest::qWaitFor([&] { return w().backup_free().endsWith(" free"); }, 5000));

    share.pause();
    testing::ReleaseAfter release(share, IngestDestinations::unanswered * 3);
    const fs::path day1 = share.root() / "Day 1";
    ui->destinations().set_primary_destination(day1);
    EXPECT_TRUE(w().has_primary());
    EXPECT_EQ(w().primary_free(), "") << "measured in the background";
    ui->drops().folder_chosen(Slot::Primary, share.root() / "Day 2");
    EXPECT_EQ(ui->destinations().destination_folder(Slot::Primary), day1) << "judged in the background";
    ui->jobs().start_ingest();
    EXPECT_TRUE(w().busy());

    const std::string refusal = "Can't reach the destination " + base::display_path(day1) + ".";
    const auto waited = IngestDestinations::unanswered + std::chrono::seconds(5);
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            ui->destinations().refresh_free_space();
            return desktop::utf8_text(w().status_text()) == refusal;
        },
        static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(waited).count())))
        << w().status_text().toStdString();
    EXPECT_FALSE(w().busy()) << "the press is answered, its check left to the share";
    EXPECT_EQ(w().primary_free(), "Not available");
    w().set_status_text({});
    ui->jobs().start_ingest();
    EXPECT_EQ(desktop::utf8_text(w().status_text()), refusal) << "a second press is refused at once";
    EXPECT_FALSE(w().busy());
    EXPECT_FALSE(release.released()) << "a call of the window's thread waited on the share";

    share.resume();
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return ui->destinations().destination_folder(Slot::Primary) == share.root() / "Day 2"; }, 10000))
        << "the folder chosen while the share hung is taken once it answers";
    EXPECT_TRUE(QTest::qWaitFor([&] { return w().primary_free().endsWith(" free"); }, 10000));
    EXPECT_FALSE(ui->transfer().copying()) << "the press given up on does not start an ingest later";
}

// A drive without a label is named as its tile names it, by its root, on its card, in what is said of the
// choice and in the names the transfer is given; its tile and its card say the same.
TEST_F(IngestUiTest, ADriveWithoutALabelIsNamedByItsRoot) {
    std::string why;
    const auto drive = testing::MountedImage::create(testing::MountedImage::Format::Ext4, "", why);
    if (!drive) GTEST_SKIP() << "no drive image: " << why;
    ui->open();
    ASSERT_TRUE(QTest::qWaitFor([&] { return ui->volume_list().volume_for_path(drive->root()).has_value(); }, 10000));
    ASSERT_TRUE(ui->volume_list().volume_for_path(drive->root())->label.empty());
    const QString root = desktop::qt_escaped_path(drive->root());
    ui->destinations().set_backup_destination(drive->root());
    EXPECT_EQ(w().backup_name(), root);
    EXPECT_EQ(w().backup_volume(), root) << "its menu offers to eject it by that name";
    ui->destinations().set_backup_destination(std::nullopt);
    ui->destinations().set_primary_destination(drive->root());
    EXPECT_EQ(w().primary_name(), root);
    EXPECT_EQ(w().primary_volume(), root);
    const auto& tiles = w().volumes().rows();
    EXPECT_TRUE(std::ranges::any_of(tiles, [&](const VolumeEntry& tile) { return tile.name == root; }))
        << "the tile shows the name the card shows";
}

// Both destinations on one drive: the Backup's popup counts both copies, as its warning and Start do, in
// its room and in its time to write; the Primary's counts its own copy, as its warning does. The popup's
// verdict, said as it opens, is its worst fact.
TEST_F(IngestUiTest, TheHealthPopupCountsTheRoomAsTheWarningDoes) {
    const testing::TmpfsMount drive(dir / "Shuttle", "100m");
    if (!drive.mounted()) GTEST_SKIP() << "a tmpfs cannot be mounted (it needs root)";
    fs::resize_file(card / "DCIM/100CANON/MVI_0003.MP4", 20'000'000);
    folder_source(card);
    ASSERT_TRUE(settle());
    fs::create_directories(drive.path() / "A");
    fs::create_directories(drive.path() / "B");
    ui->destinations().set_primary_destination(drive.path() / "A");
    ui->destinations().set_backup_destination(drive.path() / "B");
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return ui->drive_health().health_state(Slot::Primary) && ui->drive_health().health_state(Slot::Backup) &&
                   w().backup_free().endsWith(" free");
        },
        5000));
    ui->refresh();
    const auto estimate = ui->transfer_estimate();
    ASSERT_TRUE(estimate.has_value());
    const auto& warnings = w().destination_warnings().rows();
    ASSERT_EQ(warnings.size(), 1u) << estimate->bytes << " bytes, " << w().backup_free().toStdString();
    EXPECT_EQ(warnings[0].title, "Not enough space on Backup");
    const QString both = desktop::qt_text(base::format_bytes(estimate->bytes * 2));
    EXPECT_TRUE(warnings[0].detail.startsWith(both + " needed")) << warnings[0].detail.toStdString();

    const auto free_space_row = [&] {
        for (const HealthRow& row : w().health_rows().rows())
            if (row.label == "Free space") return row;
        return HealthRow{};
    };
    struct Case {
        Slot role;
        QString detail;
        int level;
    };
    const std::vector<Case> cases = {
        {Slot::Backup, "Not enough for this transfer (" + both + ").", 2},
        {Slot::Primary, "This transfer: " + desktop::qt_text(base::format_bytes(estimate->bytes)) + ".", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.detail.toStdString());
        w().check_health(c.role);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !w().health_checking(); }, 5000));
        EXPECT_EQ(free_space_row().detail, c.detail);
        EXPECT_EQ(free_space_row().level, c.level);
        EXPECT_EQ(w().health_verdict(), "Free space " + free_space_row().value + " – " + c.detail);
        w().close_health();
    }
}

// The free space on a card is measured again as the cards are refreshed and at Start: a drive that grew
// or filled since it was chosen shows what it holds now, and the room check names the margin it keeps.
TEST_F(IngestUiTest, TheFreeSpaceIsMeasuredAgainAsTheCardsAreRefreshedAndAtStart) {
    const testing::TmpfsMount drive(dir / "Shuttle", "1m");
    if (!drive.mounted()) GTEST_SKIP() << "a tmpfs cannot be mounted (it needs root)";
    const auto resize = [&](const char* size) {
        return ::mount("tmpfs", drive.path().c_str(), "tmpfs", MS_REMOUNT, (std::string("size=") + size).c_str()) == 0;
    };
    folder_source(card);
    ASSERT_TRUE(settle());
    ui->destinations().set_primary_destination(drive.path());
    ASSERT_TRUE(QTest::qWaitFor([&] { return w().primary_free() == "1 MB free"; }, 5000))
        << w().primary_free().toStdString();
    ASSERT_TRUE(resize("3m"));
    ui->volume_list().refresh_volumes();
    EXPECT_TRUE(QTest::qWaitFor([&] { return w().primary_free() == "3 MB free"; }, 5000))
        << w().primary_free().toStdString();
    ASSERT_TRUE(resize("2m"));
    ui->jobs().start_ingest();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !w().busy(); }, 20000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return w().primary_free() == "2 MB free"; }, 5000))
        << w().primary_free().toStdString();
    EXPECT_TRUE(w().status_text().startsWith("Not enough space on the destination: "));
    EXPECT_TRUE(w().status_text().endsWith(" needed and 67 MB kept free, 2 MB free."))
        << w().status_text().toStdString();
    // The preview's row for the Primary says the same, in the same words, from the same measure: the drive's
    // probe, taken when it was chosen, is not asked again.
    const QString room = w().status_text().mid(QStringLiteral("Not enough space on the destination: ").size());
    const auto warned = [&] {
        const auto& rows = w().destination_warnings().rows();
        return rows.size() == 1 && rows[0].title == "Not enough space on Primary" ? rows[0].detail : QString();
    };
    EXPECT_TRUE(QTest::qWaitFor([&] { return warned() == room; }, 5000)) << warned().toStdString();
}

TEST_F(IngestUiTest, DuringACopyACardLeavesTheWindowClosedAndStoppingFinishesTheFileInProgress) {
    const testing::TmpfsMount media(dir / "Shoot", "160m");
    if (!media.mounted()) GTEST_SKIP() << "a tmpfs cannot be mounted (it needs root)";
    const fs::path shoot = media.path();
    std::map<fs::path, std::string> sources;
    for (int number = 1; number <= 4; ++number) {
        const fs::path file = shoot / fmt::format("CLIP_000{}.MP4", number);
        sources[file.filename()] = testing::varied_bytes(24 * 1024 * 1024, static_cast<std::uint64_t>(number));
        write_file(file, sources[file.filename()]);
    }
    folder_source(shoot);
    ASSERT_TRUE(settle());
    ui->destinations().set_primary_destination(dir / "Primary");
    ui->destinations().set_backup_destination(dir / "Backup");
    // Reads before the transfer window shows (the plan's) pass; the copy's first read waits for the stop.
    std::atomic<bool> copy_started = false, copy_reading = false;
    auto show = ui->transfer().on_show;
    ui->transfer().on_show = [&, show] {
        copy_started = true;
        if (show) show();
    };
    const testing::LogCapture progress("reelwarden::ingest::progress");
    const auto stop_asked = [&] {
        const auto lines = progress.lines();
        return std::any_of(lines.begin(), lines.end(), [](const std::string& line) {
            return line.find("stopping the transfer") != std::string::npos;
        });
    };
    const testing::FileHook first_read(shoot, "CLIP_0001.MP4", 0, FAN_ACCESS_PERM, [&](int) {
        if (!copy_started) return false;
        copy_reading = true;
        return testing::wait_until(stop_asked);
    });
    ASSERT_TRUE(first_read.ready()) << "fanotify is not available";
    ui->jobs().start_ingest();
    ASSERT_TRUE(QTest::qWaitFor([&] { return copy_reading.load(); }, 20000)) << w().status_text().toStdString();

    settings->preferences.on_mount = settings::MountAction::Ingest;
    ingest_ui::on_card_mounted(*ui, card);
    EXPECT_FALSE(ui->refresh_timer_active());
    const auto shown = ui->ingest_host().window();
    ASSERT_TRUE(shown);
    EXPECT_FALSE((*shown)->isVisible());
    ui->jobs().update_status_line();
    EXPECT_EQ(w().jobs_text(), "Transfer running");
    EXPECT_TRUE(w().jobs_active());

    ui->transfer().stop_copy();
    EXPECT_TRUE(first_read.fired());
    for (const fs::path& destination : {dir / "Primary", dir / "Backup"}) {
        SCOPED_TRACE(destination.string());
        std::size_t copied = 0;
        for (const auto& entry : fs::recursive_directory_iterator(destination)) {
            if (!entry.is_regular_file()) continue;
            EXPECT_NE(entry.path().extension(), ".part") << entry.path();
            const auto source = sources.find(entry.path().filename());
            if (source == sources.end()) continue;  // the run's own log
            ++copied;
            EXPECT_EQ(testing::read_file(entry.path()), source->second) << entry.path();
        }
        EXPECT_EQ(copied, 1U) << "the file being copied is finished, and no other";
    }
    bool logged = false;
    for (const auto& entry : fs::directory_iterator(config / "logs")) logged |= entry.path().extension() == ".csv";
    EXPECT_TRUE(logged) << "no transfer log in the config's logs folder";
    // Its result, handed to the event loop as the copy job ended, is not shown.
    QCoreApplication::sendPostedEvents();
    EXPECT_FALSE(ui->transfer_window().finished());
}

}  // namespace
}  // namespace reelwarden::ui::ingest

REELWARDEN_GUI_TEST_MAIN()
