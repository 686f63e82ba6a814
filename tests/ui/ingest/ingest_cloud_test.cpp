// Ingests with a cloud role over what ingest_ui::build makes, against the local S3 server on 127.0.0.1.
#include <QTest>
#include <fmt/ranges.h>
#include <gtest/gtest.h>

#include <functional>
#include <sstream>

#include "base/text.h"
#include "cloud/staging_cleaner.h"
#include "cloud/uploads_to_prepare.h"
#include "cloud/upload_thread.h"
#include "support/command_output.h"
#include "support/gui_test_main.h"
#include "support/local_s3.h"
#include "support/log_capture.h"
#include "support/refusing_fs.h"
#include "support/test_support.h"
#include "support/upload_fixture.h"
#include "ui/ingest/ingest_ui.h"

namespace reelwarden::ui::ingest {
namespace {

namespace fs = std::filesystem;
using namespace reelwarden::testing;

class IngestCloud : public ::testing::Test {
protected:
    void SetUp() override {
        if (!LocalS3Server::program())
            GTEST_SKIP() << "s3rver is not installed (scripts/install-deps puts it in the build folder)";
        if (!have_program("aws")) GTEST_SKIP() << "the aws command line is not installed";
        server.emplace();
        ASSERT_TRUE(server->running());
        account = test_account(server->endpoint(), LocalS3Server::key_id);
        account.label = "Archive";
        settings->cloud.accounts = {account};
        settings->transfers.include_logs = true;
        settings->transfers.log_format = settings::LogFormat::Csv;
        fs::create_directories(config);
        queue = test_queue(account, config / "uploads.json", LocalS3Server::secret);
        upload_thread.emplace(queue);
        auto cell = std::make_shared<exiftool::ExifToolCell>();
        if (have_program("exiftool"))
            if (auto pool = exiftool::ExifToolPool::start()) exiftool_pool = *pool;
        if (exiftool_pool)
            cell->set(exiftool_pool);
        else
            cell->mark_unavailable();
        auto built = ingest_ui::build(settings, config / "settings.json", cell);
        ASSERT_TRUE(built) << built.error();
        ui = *built;
        ui->jobs().set_upload_queue(queue);
        write_file(card / "DCIM/100CANON/IMG_0001.JPG", varied_bytes(3000, 1));
        write_file(card / "DCIM/100CANON/IMG_0001.ARW", varied_bytes(4000, 2));
        write_file(card / "DCIM/100CANON/IMG_0002.JPG", varied_bytes(5000, 3));
    }
    void TearDown() override {
        if (ui) {
            // A copy that will not stop is left to the close below, which stops it.
            static_cast<void>(QTest::qWaitFor([&] { return !ui->transfer().copying(); }, 60000));
            ui->close_window();
        }
        ui.reset();
        if (queue) queue->cancel_jobs(std::nullopt);
        if (exiftool_pool) exiftool_pool->shutdown();
    }

    std::set<std::string> keys() const {
        const std::string listing = capture_output(
            server->aws("s3api list-objects --bucket bkt --query 'Contents[].Key' --output text"));
        std::set<std::string> found;
        std::string key;
        for (char c : listing + "\t") {
            if (c == '\t' || c == '\n') {
                if (!key.empty() && key != "None") found.insert(key);
                key.clear();
            } else {
                key += c;
            }
        }
        return found;
    }
    // The object's bytes and its "xxh64" metadata, read by the aws command line.
    std::pair<std::string, std::string> object(const std::string& key) const {
        const fs::path copy = dir / "object";
        fs::remove(copy);
        capture_output(server->aws("s3api get-object --bucket bkt --key '" + key + "' '" + copy.string() + "'"));
        const std::string meta = capture_output(
            server->aws("s3api head-object --bucket bkt --key '" + key + "' --query Metadata.xxh64 --output text"));
        return {fs::exists(copy) ? read_file(copy) : std::string(), std::string(base::text::trim(meta))};
    }
    // The lines of the cloud transfer log of the account, written in the config folder's logs.
    std::vector<std::string> cloud_log_lines() const {
        std::vector<std::string> lines;
        for (const auto& entry : fs::directory_iterator(config / "logs")) {
            if (!entry.path().filename().string().ends_with(" to Archive.csv")) continue;
            std::istringstream text(read_file(entry.path()));
            for (std::string line; std::getline(text, line);) lines.push_back(line);
        }
        return lines;
    }
    // The object whose key ends with `name` is `bytes`, carrying their checksum.
    void expect_object(const std::string& name, const std::string& bytes) const {
        SCOPED_TRACE(name);
        const auto found = keys();
        const auto key = std::ranges::find_if(found, [&](const std::string& k) { return k.ends_with(name); });
        ASSERT_NE(key, found.end()) << fmt::format("{}", fmt::join(found, ", "));
        const auto [stored, checksum] = object(*key);
        EXPECT_TRUE(stored == bytes) << stored.size() << " bytes in the bucket";
        EXPECT_EQ(checksum, checksum_of(bytes));
    }
    // The account's cloud transfer logs in the config folder's logs, oldest first.
    std::vector<fs::path> log_files() const {
        std::vector<fs::path> files;
        for (const auto& entry : fs::directory_iterator(config / "logs"))
            if (entry.path().filename().string().ends_with(" to Archive.csv")) files.push_back(entry.path());
        std::ranges::sort(files);
        return files;
    }
    // Ingests the card to a local Primary with the account as Backup, up to the end of the copy.
    void copy_with_cloud_backup() {
        ui->open();
        ui->source_card().set_source(IngestSource{.path = card});
        ui->destinations().set_primary_destination(dir / "Primary");
        ui->destinations().set_cloud_backup("acc");
        ASSERT_TRUE(ui->window().has_backup());
        ui->jobs().start_ingest();
        ASSERT_TRUE(QTest::qWaitFor([&] { return ui->transfer_window().finished(); }, 60000))
            << ui->window().status_text().toStdString();
    }
    // The same to a Primary on `share`, which stops answering as the copy ends: before the end is handed on
    // (`ends` times, as when a later run of the batch ends too), after `as_it_stops`.
    void copy_as_the_share_stops(testing::RefusingFs& share, const std::function<void()>& as_it_stops = {},
                                 int ends = 1) {
        fs::create_directories(share.folder() / "Primary");
        ui->transfer().on_finished = [share = &share, as_it_stops, ends, finished = ui->transfer().on_finished](
                                         const auto& request, const auto& summary) {
            share->pause();
            if (as_it_stops) as_it_stops();
            for (int end = 0; end < ends; ++end) finished(request, summary);
        };
        ui->open();
        ui->source_card().set_source(IngestSource{.path = card});
        ui->destinations().set_primary_destination(share.root() / "Primary");
        ui->destinations().set_cloud_backup("acc");
        ui->jobs().start_ingest();
        ASSERT_TRUE(QTest::qWaitFor([&] { return ui->transfer_window().finished(); }, 60000))
            << ui->window().status_text().toStdString();
    }
    // The same with the queue paused, up to the cloud transfer log left pending.
    void copy_with_the_uploads_paused() {
        queue->pause();
        ASSERT_NO_FATAL_FAILURE(copy_with_cloud_backup());
        ASSERT_TRUE(QTest::qWaitFor([&] { return ui->jobs().pending_cloud_logs().size() == 1; }, 10000));
    }
    // The same, waiting for every upload and log.
    void ingest_with_cloud_backup() {
        ASSERT_NO_FATAL_FAILURE(copy_with_cloud_backup());
        ASSERT_TRUE(uploads_done());
    }
    // The same card once more, to the destinations of the last ingest.
    void ingest_again() {
        ui->open();
        ui->source_card().set_source(IngestSource{.path = card});
        ui->jobs().start_ingest();
        ASSERT_TRUE(QTest::qWaitFor([&] { return ui->transfer().copying() || !ui->window().busy(); }, 60000));
        ASSERT_TRUE(QTest::qWaitFor([&] { return !ui->transfer().copying(); }, 60000));
        ASSERT_TRUE(QTest::qWaitFor([&] { return ui->transfer_window().finished(); }, 60000));
        ASSERT_TRUE(uploads_done_or_failed());
    }
    bool uploads_done_or_failed() {
        return QTest::qWaitFor(
            [&] {
                const auto rows = queue->snapshot_all().rows;
                // A log whose failed jobs wait for a retry is written, and kept to follow the retry.
                return ui->jobs().batches_in_preparation().empty() &&
                       std::ranges::all_of(rows, [](const cloud::JobRow& row) { return row.error.has_value(); }) &&
                       std::ranges::all_of(ui->jobs().pending_cloud_logs(),
                                           [](const cloud::PendingCloudLog& log) { return log.written.has_value(); });
            },
            90000);
    }
    // The transfer window's card of the account once it no longer reads "Waiting" or "Uploading".
    std::string cloud_card_once_settled() {
        const auto status = [&] {
            const auto rows = ui->transfer_window().cloud_cards().rows();
            return rows.empty() ? std::string() : rows[0].status.toStdString() + " · " + rows[0].summary.toStdString();
        };
        // Settled or not, the status it came to is the caller's to check.
        static_cast<void>(QTest::qWaitFor(
            [&] { return !status().starts_with("Waiting") && !status().starts_with("Uploading"); }, 10000));
        return status();
    }
    // The quit and the next start: the windows and the queue go, what they saved stays; the queue comes back
    // from its file, and the Ingest window with it unless `window` is false.
    void restart(bool window = true) {
        if (ui) {
            // A copy that will not stop is left to the close below, which stops it.
            static_cast<void>(QTest::qWaitFor([&] { return !ui->transfer().copying(); }, 60000));
            ui->close_window();
            ui.reset();
        }
        upload_thread->stop();
        queue = test_queue(account, config / "uploads.json", LocalS3Server::secret,
                           cloud::restore_queue_file(config / "uploads.json"));
        upload_thread.emplace(queue);
        if (!window) return;
        auto cell = std::make_shared<exiftool::ExifToolCell>();
        cell->mark_unavailable();
        auto built = ingest_ui::build(settings, config / "settings.json", cell);
        ASSERT_TRUE(built) << built.error();
        ui = *built;
        ui->jobs().set_upload_queue(queue);
    }
    void expect_one_log_after_three_starts(bool kept);
    bool uploads_done() {
        return QTest::qWaitFor(
            [&] {
                return ui->jobs().batches_in_preparation().empty() && queue->snapshot_all().rows.empty() &&
                       ui->jobs().pending_cloud_logs().empty();
            },
            90000);
    }

    TempDir dir;
    fs::path card = dir / "Card A";
    fs::path config = dir / "config";
    std::optional<LocalS3Server> server;
    settings::CloudAccount account;
    std::shared_ptr<settings::Settings> settings = std::make_shared<settings::Settings>();
    std::shared_ptr<cloud::UploadQueue> queue;
    std::optional<cloud::UploadThread> upload_thread;
    std::shared_ptr<exiftool::ExifToolPool> exiftool_pool;
    std::shared_ptr<IngestUi> ui;
};

// A cloud Backup beside a local Primary: the copies go up after the transfer, the log under "Transfer logs/".
TEST_F(IngestCloud, ABackupAccountUploadsTheCopies) {
    ASSERT_NO_FATAL_FAILURE(ingest_with_cloud_backup());
    const auto found = keys();
    for (const char* name : {"IMG_0001.JPG", "IMG_0001.ARW", "IMG_0002.JPG"})
        EXPECT_TRUE(std::ranges::any_of(found, [&](const std::string& key) { return key.ends_with(name); })) << name;
    EXPECT_TRUE(std::ranges::any_of(found, [](const std::string& key) { return key.starts_with("Transfer logs/"); }));

    // Again: the copies are already there, so their jobs look in the bucket first.
    ui->open();
    ui->source_card().set_source(IngestSource{.path = card});
    ui->jobs().start_ingest();
    ASSERT_TRUE(QTest::qWaitFor([&] { return ui->transfer().copying() || !ui->window().busy(); }, 60000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !ui->transfer().copying(); }, 60000));
    ASSERT_TRUE(uploads_done());
    EXPECT_EQ(keys().size(), found.size() + 1);  // one more log, nothing else
}

// A Primary on a share that stops answering as the copy ends: the window's thread does not wait on it while
// the uploads from the Primary are prepared, the transfer window's card waits for them rather than count none
// as uploaded, and once the share answers the copies go up.
TEST_F(IngestCloud, AShareThatHangsAsTheCopyEndsHoldsNoCallOfTheWindow) {
    std::string why;
    testing::RefusingFs share(testing::RefusingFs::Refuses::nothing, why);
    if (!why.empty()) GTEST_SKIP() << why;
    std::optional<testing::ReleaseAfter> release;
    ASSERT_NO_FATAL_FAILURE(copy_as_the_share_stops(share, [&] { release.emplace(share, std::chrono::seconds(10)); }));
    ASSERT_TRUE(release.has_value());
    const auto cards = ui->transfer_window().cloud_cards().rows();
    ASSERT_EQ(cards.size(), 1u);
    EXPECT_EQ(cards[0].status, "Waiting") << cards[0].summary.toStdString();
    EXPECT_FALSE(ui->jobs().batches_in_preparation().empty());
    EXPECT_FALSE(release->released()) << "a call of the window's thread waited on the share";

    share.resume();
    ASSERT_TRUE(uploads_done());
    EXPECT_EQ(cloud_card_once_settled(), "Uploaded · 3 files, each checked against its checksum.");
}

// A quit while the uploads from the Primary are being made (its share has stopped answering as the copy ends)
// loses none of them: the next start makes them again once the share answers, they wait for Resume with the
// rest of the last run's, and then every copy goes up and the log says so.
TEST_F(IngestCloud, AQuitWhileTheUploadsArePreparedLeavesThemToTheNextStart) {
    std::string why;
    testing::RefusingFs share(testing::RefusingFs::Refuses::nothing, why);
    if (!why.empty()) GTEST_SKIP() << why;
    ASSERT_NO_FATAL_FAILURE(copy_as_the_share_stops(share));
    ASSERT_FALSE(ui->jobs().batches_in_preparation().empty());
    ASSERT_TRUE(queue->snapshot_all().rows.empty());
    {
        // The share still hangs at the next start: nothing of it waits on it.
        testing::ReleaseAfter release(share, std::chrono::seconds(20));
        ASSERT_NO_FATAL_FAILURE(restart());
        EXPECT_FALSE(release.released()) << "the quit or the start waited on the share";
    }
    share.resume();
    ASSERT_TRUE(QTest::qWaitFor([&] { return queue->snapshot_all().rows.size() == 3; }, 60000));
    for (const cloud::JobRow& row : queue->snapshot_all().rows) EXPECT_TRUE(row.held) << row.path;

    queue->resume();
    ASSERT_TRUE(uploads_done());
    for (const char* name : {"IMG_0001.JPG", "IMG_0001.ARW", "IMG_0002.JPG"})
        expect_object(std::string("/") + name, read_file(card / "DCIM/100CANON" / name));
    const auto lines = cloud_log_lines();
    EXPECT_EQ(std::ranges::count_if(
                  lines, [](const std::string& line) { return line.find(",uploaded,") != std::string::npos; }),
              3)
        << fmt::format("{}", fmt::join(lines, "\n"));
    EXPECT_EQ(read_file(config / "uploads-to-prepare.json"), "[]");
}

// A Primary not there at the next start (its drive not plugged in yet) keeps the uploads left unqueued for a
// start that finds it, rather than count its copies as gone.
TEST_F(IngestCloud, UploadsWhosePrimaryIsNotThereAtTheStartWaitForAStartThatFindsIt) {
    const fs::path primary = dir / "Primary";
    const cloud::UploadsToPrepare left{.batch = 7,
                                       .accounts = {"acc"},
                                       .primary = primary,
                                       .copies = {{.path = primary / "IMG_0001.JPG", .checksum = std::nullopt}},
                                       .source_name = "Card A"};
    write_file(config / "uploads-to-prepare.json", cloud::serialize_uploads_to_prepare({left}));
    ASSERT_NO_FATAL_FAILURE(restart());
    ASSERT_TRUE(QTest::qWaitFor([&] { return ui->jobs().batches_in_preparation().empty(); }, 30000));
    EXPECT_TRUE(queue->snapshot_all().rows.empty());
    EXPECT_EQ(cloud::parse_uploads_to_prepare(read_file(config / "uploads-to-prepare.json")),
              std::vector<cloud::UploadsToPrepare>{left});

    write_file(primary / "IMG_0001.JPG", read_file(card / "DCIM/100CANON/IMG_0001.JPG"));
    ASSERT_NO_FATAL_FAILURE(restart());
    ASSERT_TRUE(QTest::qWaitFor([&] { return queue->snapshot_all().rows.size() == 1; }, 30000));
    EXPECT_TRUE(queue->snapshot_all().rows.front().held);
    queue->resume();
    ASSERT_TRUE(uploads_done());
    expect_object("IMG_0001.JPG", read_file(card / "DCIM/100CANON/IMG_0001.JPG"));
    EXPECT_EQ(read_file(config / "uploads-to-prepare.json"), "[]");
}

// A Try again while the batch's uploads from the Primary are being made prepares the batch twice at once: it
// stays in preparation (its staged files kept) until both have ended, and each copy goes up once.
TEST_F(IngestCloud, ATryAgainWhileTheUploadsArePreparedHoldsTheBatchInPreparation) {
    std::string why;
    testing::RefusingFs share(testing::RefusingFs::Refuses::nothing, why);
    if (!why.empty()) GTEST_SKIP() << why;
    const fs::path shared_card = share.root() / "Card A";
    for (const char* name : {"IMG_0001.JPG", "IMG_0001.ARW", "IMG_0002.JPG"})
        write_file(share.folder() / "Card A/DCIM/100CANON" / name, read_file(card / "DCIM/100CANON" / name));
    // The card stops answering as the copy ends, and Try again is pressed: its plan waits on the card while the
    // uploads from the Primary are made.
    std::optional<testing::ReleaseAfter> release;
    int ends = 0;
    ui->transfer().on_finished = [&, finished = ui->transfer().on_finished](const auto& request, const auto& summary) {
        finished(request, summary);
        if (++ends > 1) return;
        share.pause();
        release.emplace(share, std::chrono::seconds(20));
        ui->jobs().try_again();
    };
    ui->open();
    ui->source_card().set_source(IngestSource{.path = shared_card});
    ui->destinations().set_primary_destination(dir / "Primary");
    ui->destinations().set_cloud_backup("acc");
    ui->jobs().start_ingest();
    ASSERT_TRUE(QTest::qWaitFor([&] { return ends == 1; }, 60000)) << ui->window().status_text().toStdString();
    ASSERT_TRUE(QTest::qWaitFor([&] { return queue->snapshot_all().rows.size() == 3; }, 30000));
    EXPECT_FALSE(ui->jobs().batches_in_preparation().empty()) << "the plan of Try again is still under way";
    ASSERT_TRUE(release.has_value());
    EXPECT_FALSE(release->released()) << "a call of the window's thread waited on the card";

    share.resume();
    ASSERT_TRUE(QTest::qWaitFor([&] { return ends == 2; }, 60000)) << ui->transfer_window().status_text().toStdString();
    ASSERT_TRUE(uploads_done());
    for (const char* name : {"IMG_0001.JPG", "IMG_0001.ARW", "IMG_0002.JPG"})
        expect_object(std::string("/") + name, read_file(card / "DCIM/100CANON" / name));
    EXPECT_EQ(log_files().size(), 1u);
}

// Two ends of one batch whose uploads from a Primary that hangs are being made at once (a Try again's run
// ending before the first run's uploads are made): once the share answers the batch's jobs are queued once,
// and the transfer window's card waits for both.
TEST_F(IngestCloud, TwoPreparationsOfOneBatchQueueItOnce) {
    std::string why;
    testing::RefusingFs share(testing::RefusingFs::Refuses::nothing, why);
    if (!why.empty()) GTEST_SKIP() << why;
    testing::LogCapture log("reelwarden::ingest::ui");
    ASSERT_NO_FATAL_FAILURE(copy_as_the_share_stops(share, {}, 2));
    ASSERT_FALSE(ui->jobs().batches_in_preparation().empty());
    share.resume();
    ASSERT_TRUE(uploads_done());
    const auto lines = log.lines();
    EXPECT_EQ(
        std::ranges::count_if(
            lines, [](const std::string& line) { return line.find("files queued for Archive") != std::string::npos; }),
        1)
        << fmt::format("{}", fmt::join(lines, "\n"));
    EXPECT_EQ(cloud_card_once_settled(), "Uploaded · 3 files, each checked against its checksum.");
    EXPECT_EQ(log_files().size(), 1u);
}

// Two names that are not UTF-8 and read alike go up under keys of their own: each file is in the bucket
// byte for byte with its own XXH64, the cloud transfer log names each, and the window says both went up.
TEST_F(IngestCloud, NamesThatAreNotUtf8GoUpUnderKeysOfTheirOwn) {
    const std::string e9 = varied_bytes(30000, 4), e8 = varied_bytes(40000, 5);
    write_file(card / "DCIM/100CANON/IMG\xe9.JPG", e9);
    write_file(card / "DCIM/100CANON/IMG\xe8.JPG", e8);
    ASSERT_NO_FATAL_FAILURE(ingest_with_cloud_backup());
    const auto found = keys();
    const auto lines = cloud_log_lines();
    for (const auto& [name, bytes] : {std::pair{"/IMG%E9.JPG", e9}, std::pair{"/IMG%E8.JPG", e8}}) {
        SCOPED_TRACE(name);
        const auto key = std::ranges::find_if(found, [&](const std::string& k) { return k.ends_with(name); });
        ASSERT_NE(key, found.end()) << fmt::format("{}", fmt::join(found, ", "));
        const auto [stored, checksum] = object(*key);
        EXPECT_TRUE(stored == bytes) << stored.size() << " bytes in the bucket";
        EXPECT_EQ(checksum, checksum_of(bytes));
        EXPECT_EQ(std::ranges::count_if(lines,
                                        [&](const std::string& line) {
                                            return line.find(std::string(name) + ",") != std::string::npos &&
                                                   line.find("," + checksum_of(bytes) + ",uploaded,") !=
                                                       std::string::npos;
                                        }),
                  1)
            << fmt::format("{}", fmt::join(lines, "\n"));
    }
    EXPECT_EQ(cloud_card_once_settled(), "Uploaded · 5 files, each checked against its checksum.");
}

// A UTF-8 name that spells the escaped key of a name that is not UTF-8 ("IMG%E9.JPG" beside a Latin-1
// "IMG\xE9.JPG") has a key of its own: within one ingest and across two, both objects are kept, each the
// file byte for byte with its own checksum.
TEST_F(IngestCloud, ANameThatSpellsAnEscapedKeyHasAKeyOfItsOwn) {
    const std::string escaped = varied_bytes(30000, 4), spelt = varied_bytes(40000, 5);
    write_file(card / "DCIM/100CANON/IMG\xe9.JPG", escaped);
    write_file(card / "DCIM/100CANON/IMG%E9.JPG", spelt);
    ASSERT_NO_FATAL_FAILURE(ingest_with_cloud_backup());
    expect_object("/IMG%E9.JPG", escaped);
    expect_object("/IMG%25E9.JPG", spelt);
    EXPECT_EQ(cloud_card_once_settled(), "Uploaded · 5 files, each checked against its checksum.");
}

TEST_F(IngestCloud, TwoIngestsOfTheTwoNamesKeepBothObjects) {
    const std::string spelt = varied_bytes(40000, 5), escaped = varied_bytes(30000, 4);
    write_file(card / "DCIM/100CANON/IMG%E9.JPG", spelt);
    ASSERT_NO_FATAL_FAILURE(ingest_with_cloud_backup());
    fs::remove_all(card / "DCIM");
    write_file(card / "DCIM/100CANON/IMG\xe9.JPG", escaped);
    ASSERT_NO_FATAL_FAILURE(ingest_again());
    expect_object("/IMG%25E9.JPG", spelt);
    expect_object("/IMG%E9.JPG", escaped);
    EXPECT_EQ(cloud_card_once_settled(), "Uploaded · 1 file, each checked against its checksum.");
}

// An object that is another file's (put there by another program) is never replaced: the copy is refused,
// the object stays as it was, and the window, the uploads panel's figures and the log count it as failed.
TEST_F(IngestCloud, AnotherFilesObjectIsKeptAndTheCopyCountedAsFailed) {
    ASSERT_NO_FATAL_FAILURE(ingest_with_cloud_backup());
    const auto found = keys();
    const auto key = std::ranges::find_if(found, [](const std::string& k) { return k.ends_with("/IMG_0002.JPG"); });
    ASSERT_NE(key, found.end());
    const std::string theirs = varied_bytes(5000, 99);
    write_file(dir / "theirs.JPG", theirs);
    capture_output(server->aws("s3api put-object --bucket bkt --key '" + *key + "' --body '" +
                               (dir / "theirs.JPG").string() + "'"));
    fs::remove_all(dir / "Primary");
    ASSERT_NO_FATAL_FAILURE(ingest_again());
    EXPECT_TRUE(object(*key).first == theirs) << "the object is as it was";
    const auto rows = queue->snapshot_all().rows;
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].error, "a different file is already in the bucket under this name");
    EXPECT_EQ(cloud_card_once_settled(), "Failed · 1 file failed · Retry in the Ingest window.");
    const auto lines = cloud_log_lines();
    EXPECT_EQ(std::ranges::count_if(lines,
                                    [](const std::string& line) {
                                        return line.find("IMG_0002.JPG") != std::string::npos &&
                                               line.find("failed: a different file is already in the bucket") !=
                                                   std::string::npos;
                                    }),
              1)
        << fmt::format("{}", fmt::join(lines, "\n"));

    // The other object goes, Retry: the copy goes up, and the log's next version says so, on disk and in
    // the bucket, in place of the first: one log per ingest.
    const auto logs_before = log_files();
    const std::size_t objects_before = keys().size();
    capture_output(server->aws("s3api delete-object --bucket bkt --key '" + *key + "'"));
    queue->retry_failed();
    ASSERT_TRUE(uploads_done());
    EXPECT_TRUE(object(*key).first == read_file(card / "DCIM/100CANON/IMG_0002.JPG"));
    ASSERT_EQ(log_files(), logs_before);
    const std::string next = read_file(logs_before.back());
    EXPECT_NE(next.find("IMG_0002.JPG,5000,"), std::string::npos) << next;
    EXPECT_EQ(next.find("failed"), std::string::npos) << next;
    EXPECT_TRUE(object("Transfer logs/" + logs_before.back().filename().string()).first == next);
    EXPECT_EQ(keys().size(), objects_before);
}

// A refused upload says why in the provider's words: in the window's file cells, the queue and the log.
// Cancelling the refused files then rewrites that ingest's one log in place.
TEST_F(IngestCloud, ARefusedUploadSaysWhyAndItsCancelRewritesTheOneLog) {
    account.key_id = "ROTATED";
    settings->cloud.accounts = {account};
    queue->set_accounts({account});
    ASSERT_NO_FATAL_FAILURE(copy_with_cloud_backup());
    ASSERT_TRUE(uploads_done_or_failed());
    const std::string reason =
        "InvalidAccessKeyId (HTTP 403): The AWS Access Key Id you provided does not exist in our records.";
    for (const cloud::JobRow& row : queue->snapshot_all().rows) EXPECT_EQ(row.error, reason);
    auto& window = ui->transfer_window();
    ASSERT_EQ(window.file_rows().rowCount(), 3);
    for (int row = 0; row < 3; ++row) {
        SCOPED_TRACE(row);
        const auto cells = window.file_rows().statuses(row)->rows();
        EXPECT_TRUE(std::ranges::any_of(
            cells, [&](const auto& cell) { return cell.text.toStdString() == "Failed · " + reason; }));
    }
    const auto count = [](const std::vector<std::string>& lines, const std::string& result) {
        return std::ranges::count_if(
            lines, [&](const std::string& line) { return line.find("," + result + ",") != std::string::npos; });
    };
    EXPECT_EQ(count(cloud_log_lines(), "failed: " + reason), 3)
        << fmt::format("{}", fmt::join(cloud_log_lines(), "\n"));
    const auto logs = log_files();
    ASSERT_EQ(logs.size(), 1u);

    queue->cancel_jobs(std::nullopt);
    EXPECT_TRUE(QTest::qWaitFor([&] { return count(cloud_log_lines(), "cancelled") == 3; }, 10000))
        << fmt::format("{}", fmt::join(cloud_log_lines(), "\n"));
    EXPECT_EQ(log_files(), logs);
}

// A cloud-only ingest is shown as one to a drive: its files listed, each followed to its upload, the card
// and the result counting them.
TEST_F(IngestCloud, ACloudOnlyIngestShowsItsFilesProgressAndResult) {
    ui->open();
    ui->source_card().set_source(IngestSource{.path = card});
    ui->destinations().set_cloud_primary("acc");
    ui->jobs().start_ingest();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !ui->jobs().batches_in_preparation().empty(); }, 10000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return ui->jobs().batches_in_preparation().empty(); }, 60000));
    ASSERT_TRUE(uploads_done());
    auto& window = ui->transfer_window();
    EXPECT_EQ(window.source_detail().toStdString(), "12 KB · 3 files");
    ASSERT_EQ(window.file_rows().rowCount(), 3);
    // The rows checked next say what the wait came to.
    static_cast<void>(QTest::qWaitFor(
        [&] { return window.file_rows().statuses(2)->rows().at(0).text == QStringLiteral("Uploaded"); }, 10000));
    for (int row = 0; row < 3; ++row) {
        SCOPED_TRACE(row);
        EXPECT_EQ(window.file_rows().statuses(row)->rows().at(0).text.toStdString(), "Uploaded");
    }
    EXPECT_EQ(cloud_card_once_settled(), "Uploaded · 3 files, each checked against its checksum.");
    EXPECT_EQ(window.outcome_note().toStdString(), "3 files on Archive, each checked against its checksum.");
    EXPECT_EQ(window.footer_title().toStdString(), "3 of 3 files uploaded or already there");
}

// A quit while the uploads wait leaves the cloud transfer log pending; the next start takes it up again, and
// once the restored uploads are resumed and settle, it is written, saying each file went up.
TEST_F(IngestCloud, ALogPendingAtAQuitIsWrittenAfterTheRestart) {
    ASSERT_NO_FATAL_FAILURE(copy_with_the_uploads_paused());
    const std::size_t files = queue->snapshot_all().rows.size();
    ASSERT_GT(files, 0u);
    EXPECT_NE(read_file(config / "cloud-logs.json"), "[]");

    ASSERT_NO_FATAL_FAILURE(restart());
    ASSERT_EQ(ui->jobs().pending_cloud_logs().size(), 1u) << "it waits for the restored uploads";
    EXPECT_TRUE(cloud_log_lines().empty());

    queue->resume();
    ASSERT_TRUE(uploads_done());
    const auto lines = cloud_log_lines();
    EXPECT_EQ(static_cast<std::size_t>(std::ranges::count_if(
                  lines, [](const std::string& line) { return line.find(",uploaded,") != std::string::npos; })),
              files)
        << fmt::format("{}", fmt::join(lines, "\n"));
    EXPECT_EQ(read_file(config / "cloud-logs.json"), "[]");
}

// The uploads settle after a quit left the log pending (the program ended before the log's tick): the next
// start writes it, and only that start, under one name, here and in the bucket (when the run keeps its
// transfer logs; else here alone).
TEST_F(IngestCloud, ALogLeftPendingByAQuitIsWrittenOnce) { expect_one_log_after_three_starts(true); }
TEST_F(IngestCloud, ALogLeftPendingByAQuitIsWrittenOnceWhereNoLogsAreKept) { expect_one_log_after_three_starts(false); }

void IngestCloud::expect_one_log_after_three_starts(bool kept) {
    settings->transfers.include_logs = kept;
    ASSERT_NO_FATAL_FAILURE(copy_with_the_uploads_paused());
    ASSERT_NO_FATAL_FAILURE(restart(false));
    queue->resume();
    ASSERT_TRUE(QTest::qWaitFor([&] { return queue->snapshot_all().rows.empty(); }, 60000));
    ASSERT_NE(read_file(config / "cloud-logs.json"), "[]");

    for (int start = 1; start <= 3; ++start) {
        SCOPED_TRACE(start);
        ASSERT_NO_FATAL_FAILURE(restart());
        ASSERT_TRUE(uploads_done());
        QTest::qWait(2500);  // a tick more
        EXPECT_EQ(log_files().size(), 1u);
        EXPECT_EQ(read_file(config / "cloud-logs.json"), "[]");
    }
    const auto logs = log_files();
    ASSERT_EQ(logs.size(), 1u);
    const auto in_bucket = keys();
    EXPECT_EQ(
        std::ranges::count_if(in_bucket, [](const std::string& key) { return key.starts_with("Transfer logs/"); }),
        kept ? 1 : 0)
        << fmt::format("{}", fmt::join(in_bucket, ", "));
    if (kept) {
        EXPECT_TRUE(in_bucket.contains("Transfer logs/" + logs[0].filename().string()));
    }
}

// Only to the cloud: sidecars staged per batch, the files go up from the source, the folder goes afterwards.
TEST_F(IngestCloud, ACloudOnlyIngestStagesItsSidecarsAndCleansThem) {
    if (!exiftool_pool) GTEST_SKIP() << "ExifTool is not installed";
    settings->metadata_template.fields["creator"] = "Ada";
    settings->ingest.apply_template = true;
    ui->open();
    ui->source_card().set_source(IngestSource{.path = card});
    ui->destinations().set_cloud_primary("acc");
    ui->jobs().start_ingest();
    // Its refusals are judged in the background first.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !ui->jobs().batches_in_preparation().empty(); }, 10000));
    ASSERT_EQ(ui->jobs().batches_in_preparation().size(), 1u);
    const std::uint64_t batch = *ui->jobs().batches_in_preparation().begin();
    const fs::path staged = config / "cloud-staging" / std::to_string(batch);
    // A clean while the batch is still being planned leaves its folder.
    write_file(staged / "in preparation", "x");
    cloud::clean_cloud_staging(config / "cloud-staging", *queue, ui->jobs().batches_in_preparation());
    EXPECT_TRUE(fs::exists(staged / "in preparation"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return ui->jobs().batches_in_preparation().empty(); }, 60000));
    EXPECT_TRUE(std::ranges::any_of(fs::recursive_directory_iterator(staged),
                                    [](const auto& entry) { return entry.path().extension() == ".xmp"; }));
    ASSERT_TRUE(uploads_done());
    const auto found = keys();
    EXPECT_TRUE(std::ranges::any_of(found, [](const std::string& key) { return key.ends_with(".xmp"); }));
    EXPECT_TRUE(std::ranges::any_of(found, [](const std::string& key) { return key.starts_with("Transfer logs/"); }));
    EXPECT_FALSE(fs::exists(staged));
    EXPECT_FALSE(fs::exists(dir / "Primary"));
    EXPECT_FALSE(fs::exists(reelwarden::ingest::cloud_plan_folder()));
}

}  // namespace
}  // namespace reelwarden::ui::ingest

REELWARDEN_GUI_TEST_MAIN()
