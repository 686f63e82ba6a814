// One ingest end to end over what ingest_ui::build makes: a card image with photos, a raw file, a clip
// and a recording, two destinations, the real ExifTool; only the window state's invokables act.
#include <QTest>
#include <gtest/gtest.h>

#include <fmt/format.h>
#include <map>
#include <sstream>

#include "app/app_folders.h"
#include "platform/run_program.h"
#include "support/deep_folder.h"
#include "support/gui_test_main.h"
#include "support/media_fixtures.h"
#include "support/test_support.h"
#include "support/volume_fixture.h"
#include "ui/ingest/ingest_ui.h"

namespace reelwarden::ui::ingest {
namespace {

namespace fs = std::filesystem;
using testing::quoted;
using testing::run_tool;

std::string xxh64_of(const fs::path& file) {
    const auto out = platform::run_program({"xxhsum", "-H1", file.string()});
    if (!out || out->exit_code != 0) return "unreadable " + file.string();
    return out->standard_output.substr(0, out->standard_output.find(' '));
}

// Every regular file below `root`, by its path relative to it, with its checksum.
std::map<std::string, std::string> files_below(const fs::path& root) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(root))
        if (entry.is_regular_file()) files[entry.path().lexically_relative(root).string()] = xxh64_of(entry.path());
    return files;
}

std::map<std::string, fs::file_time_type> times_below(const fs::path& root) {
    std::map<std::string, fs::file_time_type> times;
    for (const auto& entry : fs::recursive_directory_iterator(root))
        if (entry.is_regular_file()) times[entry.path().lexically_relative(root).string()] = entry.last_write_time();
    return times;
}

QList<QUrl> urls(const fs::path& folder) { return {QUrl::fromLocalFile(QString::fromStdString(folder.string()))}; }

class IngestEndToEnd : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* tool : {"ffmpeg", "exiftool", "xxhsum", "xmllint"})
            if (!testing::have_program(tool)) GTEST_SKIP() << tool << " is not installed";
        std::string why;
        // An ext4 image labelled like a card: this kernel has no vfat, and the FUSE FAT helper keeps no
        // modification times, which the naming by capture date needs here.
        image = testing::MountedImage::create(testing::MountedImage::Format::Ext4, "EOS_DIGITAL", why, 64);
        if (!image) GTEST_SKIP() << "no card image: " << why;
        card = image->root();
        const fs::path folder = card / "DCIM/100CANON";
        fs::create_directories(folder);
        ASSERT_TRUE(testing::ffmpeg("-f lavfi -i color=c=red:s=64x48 -frames:v 1", folder / "IMG_0001.JPG"));
        ASSERT_TRUE(testing::ffmpeg("-f lavfi -i color=c=blue:s=64x48 -frames:v 1", folder / "IMG_0002.JPG"));
        testing::write_file(folder / "IMG_0001.ARW", "raw sensor data");
        ASSERT_TRUE(testing::ffmpeg("-f lavfi -i testsrc=duration=1:size=160x120:rate=10 -pix_fmt yuv420p",
                                    folder / "MVI_0003.MP4"));
        ASSERT_TRUE(testing::ffmpeg("-f lavfi -i sine=frequency=440:duration=1", folder / "ZOOM0004.WAV"));
        fs::create_directories(card / "DCIM/.hidden");
        ASSERT_TRUE(
            testing::ffmpeg("-f lavfi -i color=c=green:s=64x48 -frames:v 1", card / "DCIM/.hidden/IMG_9999.JPG"));
        ASSERT_TRUE(
            run_tool(fmt::format("find {} -type f -exec touch -m -d '2024-05-17 09:05:00' {{}} +", quoted(card))));
        source_before = files_below(card);

        config_dir.emplace("REELWARDEN_CONFIG_DIR", (dir / "config").string());
        settings_path = app::settings_file_path();
        ASSERT_TRUE(settings_path);
        fs::create_directories(settings_path->parent_path());
        settings->ingest.verification = settings::Verification::SourceAndDestination;
        settings->ingest.templates.photos.rename = true;
        settings->ingest.templates.photos.restart = false;
        settings->ingest.templates.photos.name = "shot_{counter}";
        if (photos_folder) settings->ingest.templates.photos.folder = *photos_folder;
        settings->transfers.log_format = settings::LogFormat::AscMhl;
        settings->transfers.include_logs = true;
        settings->transfers.move_same_volume = true;
        settings->preferences.remember_dests = true;
        settings->ingest.recent_dests = {dir / "elsewhere"};
        auto pool = exiftool::ExifToolPool::start();
        ASSERT_TRUE(pool) << "ExifTool does not start";
        if (exiftool_later)
            started_pool = *pool;
        else
            exiftool->set(*pool);
        auto built = ingest_ui::build(settings, settings_path, exiftool);
        ASSERT_TRUE(built) << built.error();
        ui = *built;
        fs::create_directories(primary);
        fs::create_directories(backup);
    }
    void TearDown() override {
        if (ui) {
            // A copy that will not stop is left to the close below, which stops it.
            static_cast<void>(QTest::qWaitFor([&] { return !ui->transfer().copying(); }, 60000));
            ui->close_window();
        }
        ui.reset();
        if (auto pool = exiftool->get()) pool->shutdown();
        if (started_pool) started_pool->shutdown();
    }

    IngestWindowState& w() { return ui->window(); }

    // The card's tile made the source through its "source" word, found by its key; until its capture dates
    // are in.
    void take_card_as_source() {
        choose_card_as_source();
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return ui->source_card().source_scan() && ui->source_card().source_scan()->captures; }, 30000));
    }
    // The folder dropped on the role (1 Primary, 2 Backup), until the role takes it: a drop is judged in the
    // background, as its drive may hang.
    void drop_on(int role, const fs::path& folder) {
        w().drop(role, {}, urls(folder));
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return ui->destinations().destination_folder(static_cast<Slot>(role)) == folder; }, 10000))
            << w().status_text().toStdString();
    }
    // The two destinations dropped on their roles and Start pressed; until the transfer window's run ends.
    void copy_to_both_destinations() {
        ASSERT_NO_FATAL_FAILURE(drop_on(1, primary));
        ASSERT_NO_FATAL_FAILURE(drop_on(2, backup));
        w().start();
        ASSERT_TRUE(QTest::qWaitFor([&] { return ui->transfer().copying() || !w().busy(); }, 60000));
        ASSERT_TRUE(ui->transfer().copying()) << w().status_text().toStdString();
        ASSERT_TRUE(QTest::qWaitFor([&] { return ui->transfer_window().finished(); }, 120000));
    }
    // Until the card is scanned.
    void choose_card_as_source() {
        ui->open();
        const QString key = QString::fromStdString(card.string());
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                return std::ranges::any_of(w().volumes().rows(),
                                           [&](const VolumeEntry& row) { return row.key == key; });
            },
            15000))
            << "the card is not listed";
        w().volume_action(key, "source");
        ASSERT_TRUE(QTest::qWaitFor([&] { return ui->source_card().source_scan().has_value(); }, 30000));
    }

    testing::TempDir dir;
    std::unique_ptr<testing::MountedImage> image;
    fs::path card;
    std::map<std::string, std::string> source_before;
    std::optional<testing::EnvGuard> config_dir;
    std::optional<fs::path> settings_path;
    fs::path primary = dir / "Shuttle A";
    fs::path backup = dir / "Shuttle B";
    std::shared_ptr<settings::Settings> settings = std::make_shared<settings::Settings>();
    std::shared_ptr<exiftool::ExifToolCell> exiftool = std::make_shared<exiftool::ExifToolCell>();
    bool exiftool_later = false;               // the pool is handed to the program only when the test says so
    std::optional<std::string> photos_folder;  // the photos' folder template, where a test sets its own
    std::shared_ptr<exiftool::ExifToolPool> started_pool;
    std::shared_ptr<IngestUi> ui;
};

// As when the program opens its Ingest window on a remembered card while ExifTool is still starting.
class IngestBeforeExifTool : public IngestEndToEnd {
protected:
    void SetUp() override {
        exiftool_later = true;
        IngestEndToEnd::SetUp();
    }
};

// A card whose second photo's camera model, as ExifTool set it, is "..", under the folder template {model}.
class IngestByCameraModel : public IngestEndToEnd {
protected:
    void SetUp() override {
        photos_folder = "{model}";
        IngestEndToEnd::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        ASSERT_TRUE(run_tool(
            fmt::format("exiftool -q -overwrite_original -Model=.. {}", quoted(card / "DCIM/100CANON/IMG_0002.JPG"))));
    }
};

// The preview says, as soon as the card's capture data is read, which file's camera model the template refuses,
// and has no row to start with, so Start stays disabled.
TEST_F(IngestByCameraModel, APhotosCameraModelThatMakesAFolderOfDotsIsRefusedInThePreview) {
    take_card_as_source();
    ASSERT_NO_FATAL_FAILURE(drop_on(1, primary));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !w().plan_hint().isEmpty(); }, 15000));
    EXPECT_EQ(w().plan_hint().toStdString(),
              "Folder template: IMG_0002.JPG: its camera model '..' makes the folder '..', which is not allowed");
    EXPECT_EQ(w().preview_rows().rows().size(), 0u);
    EXPECT_TRUE(fs::is_empty(primary));
}

TEST_F(IngestEndToEnd, ACardToTwoDestinations) {
    settings->color.embed_in_jpegs = false;  // every copy byte for byte as on the card
    take_card_as_source();
    ASSERT_TRUE(w().accepts_drop(1, {}, urls(primary)));
    ASSERT_NO_FATAL_FAILURE(drop_on(1, primary));
    ASSERT_TRUE(w().accepts_drop(2, {}, urls(backup)));
    ASSERT_NO_FATAL_FAILURE(drop_on(2, backup));
    EXPECT_EQ(w().source_kind(), 1);
    EXPECT_EQ(w().photo_count(), 3);
    EXPECT_EQ(w().video_count(), 1);
    EXPECT_EQ(w().audio_count(), 1);
    EXPECT_EQ(w().plan_hint(), "");

    w().start();
    EXPECT_EQ(w().status_text(), "Preparing EOS_DIGITAL\u2026");
    ASSERT_TRUE(QTest::qWaitFor([&] { return ui->transfer().copying() || !w().busy(); }, 60000));
    ASSERT_TRUE(ui->transfer().copying()) << w().status_text().toStdString();
    auto ingest_window = ui->ingest_host().window();
    EXPECT_FALSE((*ingest_window)->isVisible());
    w().start();  // a second start meanwhile
    EXPECT_EQ(w().status_text(), "An ingest is already running.");

    transfer::TransferWindowState& t = ui->transfer_window();
    ASSERT_TRUE(QTest::qWaitFor([&] { return t.finished(); }, 120000));
    EXPECT_EQ(t.outcome_title(), "Transfer complete");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !image->mounted(); }, 30000))
        << "the card was not ejected: " << t.footer_note().toStdString();

    // Every planned file on both destinations with the source's checksum; the hidden one is not copied.
    const auto on_primary = files_below(primary);
    const auto on_backup = files_below(backup);
    std::multiset<std::string> source_sums, primary_sums, backup_sums;
    for (const auto& [path, sum] : source_before)
        if (path.starts_with("DCIM/100CANON/")) source_sums.insert(sum);

    bool mhl_primary = false, mhl_backup = false;
    for (const auto& [path, sum] : on_primary) {
        EXPECT_FALSE(path.ends_with(".part")) << path;
        EXPECT_EQ(path.find("IMG_9999"), std::string::npos) << path;
        if (path == "ascmhl/ascmhl_chain.xml.lock") continue;  // the writers' lock stays beside the chain
        if (path.starts_with("ascmhl/")) {
            mhl_primary |= path.ends_with(".mhl");
            EXPECT_TRUE(run_tool("xmllint --noout " + quoted(primary / path))) << path;
        } else if (!path.ends_with(".xmp")) {
            primary_sums.insert(sum);
        }
    }
    for (const auto& [path, sum] : on_backup) {
        EXPECT_FALSE(path.ends_with(".part")) << path;
        if (path == "ascmhl/ascmhl_chain.xml.lock") continue;
        if (path.starts_with("ascmhl/")) {
            mhl_backup |= path.ends_with(".mhl");
            EXPECT_TRUE(run_tool("xmllint --noout " + quoted(backup / path))) << path;
        } else if (!path.ends_with(".xmp")) {
            backup_sums.insert(sum);
        }
    }
    EXPECT_EQ(primary_sums, source_sums);
    EXPECT_TRUE(on_primary.contains("2024/05 May/shot_001.JPG"));
    EXPECT_TRUE(on_primary.contains("2024/05 May/shot_001.ARW"));
    EXPECT_TRUE(on_primary.contains("2024/05 May/shot_002.JPG"));
    EXPECT_EQ(backup_sums, source_sums);
    EXPECT_TRUE(mhl_primary);
    EXPECT_TRUE(mhl_backup);
    bool csv = false;
    for (const auto& entry : fs::directory_iterator(settings_path->parent_path() / "logs"))
        csv |= entry.path().extension() == ".csv";
    EXPECT_TRUE(csv) << "no transfer log in the config's logs folder";

    // The source is untouched (read back after mounting the card again).
    ASSERT_TRUE(image->mount());
    EXPECT_EQ(files_below(card), source_before);

    // What the start stored: the primary leads the recent destinations, the photo counter moved on.
    const auto saved = settings::Settings::load(*settings_path);
    ASSERT_FALSE(saved.ingest.recent_dests.empty());
    EXPECT_EQ(fs::path(saved.ingest.recent_dests.front()), primary);
    EXPECT_EQ(saved.ingest.templates.photos.counter, 3u);  // the raw file and its JPEG share one number

    // The same card again: every file is already there, nothing is copied again.
    const auto primary_times = times_below(primary);
    take_card_as_source();
    EXPECT_TRUE(w().has_primary());
    EXPECT_TRUE(w().has_backup());
    w().start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return ui->transfer().copying() || !w().busy(); }, 60000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return t.finished(); }, 120000)) << w().status_text().toStdString();
    const auto times_after = times_below(primary);
    for (const auto& [path, time] : primary_times)
        if (!path.starts_with("ascmhl/")) {
            EXPECT_EQ(times_after.at(path), time) << path;
        }
    auto after = files_below(primary);
    std::erase_if(after, [](const auto& entry) { return entry.first.starts_with("ascmhl/"); });
    auto before = on_primary;
    std::erase_if(before, [](const auto& entry) { return entry.first.starts_with("ascmhl/"); });
    EXPECT_EQ(after, before);
}

// What the card's layout does not take stays on the card and is named, before and after the ingest; a
// folder of the card that cannot be listed is a problem of the run, which leaves the card mounted.
TEST_F(IngestEndToEnd, WhatStaysOnTheCardIsNamedAndAFolderNotReadKeepsTheCard) {
    settings->color.embed_in_jpegs = false;
    testing::write_file(card / "MISC/VERSION.DAT", "firmware");
    std::optional<testing::DeepFolder> deep(std::in_place, card / "EXTRA");
    ASSERT_FALSE(deep->unreachable().empty()) << "the chain of folders could not be made";
    const std::string stays = "1 file stays on EOS_DIGITAL, outside the camera's folders: 1 in MISC";
    take_card_as_source();
    const std::string preview = w().left_on_card().toStdString();
    EXPECT_TRUE(preview.starts_with(stays + ". EXTRA/")) << preview;
    EXPECT_NE(preview.find(" can't be read: File name too long"), std::string::npos) << preview;
    ASSERT_NO_FATAL_FAILURE(copy_to_both_destinations());
    transfer::TransferWindowState& t = ui->transfer_window();
    EXPECT_EQ(t.outcome_title(), "Finished with 1 problem");
    EXPECT_EQ(t.alert_text(),
              "A folder of the source could not be read: its files are on no destination. See the Log.");
    EXPECT_NE(t.outcome_note().toStdString().find(stays + "."), std::string::npos) << t.outcome_note().toStdString();
    QTest::qWait(3000);
    EXPECT_TRUE(image->mounted()) << "the card was ejected though a folder of it was not read";
    deep.reset();

    // Without the folder the run is complete: it says what stays on the card, and the card is ejected.
    take_card_as_source();
    w().start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return ui->transfer().copying() || !w().busy(); }, 60000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return t.finished(); }, 120000)) << w().status_text().toStdString();
    EXPECT_EQ(t.outcome_title(), "Transfer complete");
    EXPECT_EQ(t.alert_text(), "Every file but the one that stays on EOS_DIGITAL is on Shuttle A and Shuttle B.");
    EXPECT_TRUE(QTest::qWaitFor([&] { return !image->mounted(); }, 30000)) << "the card was not ejected";
}

// A card scanned before ExifTool is up has its capture dates read once it is: the preview shows them, and a
// Start pressed meanwhile waits for them, saying so, and names the copies by them, not by the file times.
TEST_F(IngestBeforeExifTool, CaptureDatesAreReadOnceExifToolIsUp) {
    settings->color.embed_in_jpegs = false;
    settings->ingest.templates.photos.rename = false;
    ASSERT_TRUE(run_tool("exiftool -q -P -overwrite_original -DateTimeOriginal='2023:11:02 10:00:00' " +
                         quoted(card / "DCIM/100CANON/IMG_0001.JPG")));
    choose_card_as_source();
    ASSERT_NO_FATAL_FAILURE(drop_on(1, primary));
    QTest::qWait(300);
    EXPECT_FALSE(ui->source_card().source_scan()->captures) << "read as none while ExifTool starts";
    const auto photo_destination = [&] {
        for (const PreviewRow& row : w().preview_rows().rows())
            if (row.label.startsWith("Photo")) return row.destination.toStdString();
        return std::string();
    };
    EXPECT_NE(photo_destination().find("2024/05 May"), std::string::npos) << photo_destination();

    w().start();
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return w().status_text() == "Waiting for ExifTool to start, to read the capture dates\u2026"; }, 10000))
        << w().status_text().toStdString();
    QTest::qWait(300);
    EXPECT_FALSE(ui->transfer().copying());
    EXPECT_TRUE(w().busy());

    ASSERT_TRUE(exiftool->set(started_pool));
    started_pool.reset();
    ASSERT_TRUE(QTest::qWaitFor([&] { return ui->transfer().copying() || !w().busy(); }, 60000));
    ASSERT_TRUE(ui->transfer().copying()) << w().status_text().toStdString();
    ASSERT_TRUE(ui->source_card().source_scan()->captures);
    EXPECT_NE(photo_destination().find("2023/11 November"), std::string::npos) << photo_destination();
    transfer::TransferWindowState& t = ui->transfer_window();
    ASSERT_TRUE(QTest::qWaitFor([&] { return t.finished(); }, 120000));
    EXPECT_TRUE(fs::exists(primary / "2023/11 November/IMG_0001.JPG"));
    EXPECT_TRUE(fs::exists(primary / "2023/11 November/IMG_0001.ARW")) << "the raw goes with its JPEG";
    EXPECT_TRUE(fs::exists(primary / "2024/05 May/IMG_0002.JPG"));
}

// The size a line of the transfer log in `folder` gives the copy at `relative` on the destination `root`.
std::optional<std::uint64_t> logged_size(const fs::path& folder, const fs::path& root, const std::string& relative) {
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (entry.path().extension() != ".csv") continue;
        std::istringstream lines(testing::read_file(entry.path()));
        // destination root, file, size, modified, checksum, outcome, source
        for (std::string line; std::getline(lines, line);)
            if (line.starts_with(root.string() + "," + relative + ","))
                return std::stoull(line.substr(root.string().size() + relative.size() + 2));
    }
    return std::nullopt;
}

std::string profile_description(const fs::path& file) {
    const auto out = platform::run_program({"exiftool", "-s3", "-ICC_Profile:ProfileDescription", file.string()});
    if (!out || out->exit_code != 0) return "unreadable " + file.string();
    std::string text = out->standard_output;
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    return text;
}

// "Embed ICC profile into camera JPEGs during copy", on as it is by default: a camera JPEG gets the profile
// its EXIF colour space names, one without EXIF the default profile; a raw file is copied as it is. The
// transfer log gives each copy the size written.
TEST_F(IngestEndToEnd, JpegCopiesTakeTheirColourProfileAndTheLogGivesTheSizeWritten) {
    ASSERT_TRUE(settings->color.embed_in_jpegs);
    settings->color.default_profile = "Display P3";
    settings->transfers.log_format = settings::LogFormat::Csv;
    const fs::path camera_jpeg = card / "DCIM/100CANON/IMG_0002.JPG";
    // What a camera shooting in Adobe RGB writes; the modification time stays, as the naming needs it.
    ASSERT_TRUE(run_tool("exiftool -q -P -overwrite_original -EXIF:ColorSpace=Uncalibrated -InteropIndex=R03 " +
                         quoted(camera_jpeg)));
    take_card_as_source();
    ASSERT_TRUE(w().accepts_drop(1, {}, urls(primary)));
    ASSERT_TRUE(w().accepts_drop(2, {}, urls(backup)));
    ASSERT_NO_FATAL_FAILURE(copy_to_both_destinations());
    transfer::TransferWindowState& t = ui->transfer_window();
    EXPECT_EQ(t.outcome_title(), "Transfer complete") << "the copies with their profile pass the read-back";

    struct Copy {
        std::string relative;
        fs::path source;
        std::string profile;  // empty: none
    };
    const std::vector<Copy> copies = {
        {"2024/05 May/shot_001.JPG", card / "DCIM/100CANON/IMG_0001.JPG", "Display P3"},
        {"2024/05 May/shot_002.JPG", camera_jpeg, "Adobe RGB (1998)"},
        {"2024/05 May/shot_001.ARW", card / "DCIM/100CANON/IMG_0001.ARW", ""},
    };
    ASSERT_TRUE(QTest::qWaitFor([&] { return !image->mounted(); }, 30000))
        << "the card was not ejected: " << t.footer_note().toStdString();
    ASSERT_TRUE(image->mount());
    for (const Copy& copy : copies) {
        for (const fs::path& root : {primary, backup}) {
            SCOPED_TRACE(copy.relative + " on " + root.filename().string());
            const fs::path copied = root / copy.relative;
            ASSERT_TRUE(fs::exists(copied));
            const std::uint64_t written = fs::file_size(copied);
            if (copy.profile.empty()) {
                EXPECT_EQ(testing::read_file(copied), testing::read_file(copy.source));
            } else {
                EXPECT_EQ(profile_description(copied), copy.profile);
                EXPECT_GT(written, fs::file_size(copy.source)) << "the profile grew the copy";
            }
            EXPECT_EQ(logged_size(settings_path->parent_path() / "logs", root, copy.relative), written);
        }
    }
}

// The ingest driver is the window's ingest: the same settings, with the profile embedded and a metadata
// template applied, give the same copies and sidecars from the window and from ingest_run, byte for byte.
TEST_F(IngestEndToEnd, TheIngestDriverMakesTheWindowsCopies) {
    ASSERT_TRUE(settings->color.embed_in_jpegs);
    settings->ingest.apply_template = true;
    settings->metadata_template.fields = {{"creator", "Jo Doe"}, {"credit", "Unit B"}};
    const fs::path driver_settings = dir / "driver settings.json";
    ASSERT_TRUE(settings->save(driver_settings));  // before the window's run moves the counter on
    take_card_as_source();
    ASSERT_NO_FATAL_FAILURE(copy_to_both_destinations());
    EXPECT_EQ(ui->transfer_window().outcome_title(), "Transfer complete");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !image->mounted(); }, 30000)) << "the card was not ejected";
    ASSERT_TRUE(image->mount());

    const fs::path driver_a = dir / "Driver A", driver_b = dir / "Driver B";
    const auto driven = platform::run_program({INGEST_RUN, "--source", card.string(), "--dest", driver_a.string(),
                                               "--dest", driver_b.string(), "--settings", driver_settings.string(),
                                               "--log", "none"});
    ASSERT_TRUE(driven) << driven.error();
    ASSERT_EQ(driven->exit_code, 0) << driven->standard_error;

    auto copies = files_below(primary);
    std::erase_if(copies, [](const auto& entry) { return entry.first.starts_with("ascmhl/"); });
    EXPECT_TRUE(copies.contains("2024/05 May/shot_001.JPG"));
    EXPECT_EQ(profile_description(primary / "2024/05 May/shot_001.JPG"), "ProPhoto RGB");
    EXPECT_TRUE(copies.contains("2024/05 May/shot_001.xmp")) << "no sidecar with the template";
    EXPECT_EQ(files_below(driver_a), copies);
    EXPECT_EQ(files_below(driver_b), copies);
}

}  // namespace
}  // namespace reelwarden::ui::ingest

REELWARDEN_GUI_TEST_MAIN()
