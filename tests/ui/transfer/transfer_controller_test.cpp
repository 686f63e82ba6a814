#include "ui/transfer/transfer_controller.h"

#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include <fmt/format.h>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <thread>

#include "reports/mhl_history.h"
#include "support/engine_fixture.h"
#include "support/gui_application.h"
#include "support/index_table_cases.h"
#include "support/log_capture.h"
#include "support/volume_fixture.h"
#include "transfer/copy_in_memory.h"
#include "transfer/part_file.h"
#include "ui/transfer/cell_state_enum.h"
#include "ui/transfer/transfer_choices.h"
#include "ui/transfer/transfer_phase_enum.h"

// Failures show the texts, not their bytes.
inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }
inline void PrintTo(const QStringList& texts, std::ostream* out) { *out << texts.join(" | ").toStdString(); }

namespace reelwarden::ui::transfer {
namespace {

using reelwarden::transfer::TransferEvent;
using testing::TempDir;

// A request for `files` to the destinations named "A" and "B" (as many as roots are given).
reelwarden::transfer::TransferRequest request_for(const std::vector<plan::ScannedFile>& files,
                                                  const std::filesystem::path& source,
                                                  const std::filesystem::path& primary,
                                                  const std::optional<std::filesystem::path>& backup = std::nullopt) {
    reelwarden::transfer::TransferRequest request;
    request.source_root = source;
    request.source_name = "CARD";
    request.destination_names = {"A"};
    if (backup) request.destination_names.push_back("B");
    request.plan = testing::plan_for(files, primary, backup);
    request.source_files = files;
    request.verification = settings::Verification::SourceAndDestination;
    request.open_in_background = true;
    return request;
}

// A real run on its own thread, its events recorded as the pump would receive them; `react` sees each
// event on the way (to pull a drive or cancel).
struct RecordedRun {
    reelwarden::transfer::TransferRequest request;
    std::vector<TransferEvent> events;
    reelwarden::transfer::TransferSummary summary;
};

// With `cancelled`, Cancel was pressed before the job began.
RecordedRun record(reelwarden::transfer::TransferRequest request,
                   const std::function<void(const TransferEvent&, std::atomic<bool>&)>& react = {},
                   bool cancelled = false) {
    RecordedRun run;
    auto [sender, events] = base::make_channel<TransferEvent>();
    auto cancel = std::make_shared<std::atomic<bool>>(cancelled);
    std::optional<reelwarden::ingest::TransferJobResult> result;
    std::jthread job([&, sender = std::move(sender)]() mutable {
        result = reelwarden::ingest::run_ingest(std::move(request), std::nullopt, nullptr, cancel, std::move(sender));
    });
    while (auto event = events.recv()) {
        if (react) react(*event, *cancel);
        run.events.push_back(std::move(*event));
    }
    job.join();
    run.request = std::move(result->request);
    run.summary = *result->summary;
    return run;
}

std::vector<plan::ScannedFile> clips(const std::filesystem::path& folder, int count, std::size_t size,
                                     base::MediaKind kind = base::MediaKind::Video,
                                     const char* pattern = "C{:04}.MP4") {
    std::vector<plan::ScannedFile> files;
    for (int i = 0; i < count; ++i)
        files.push_back(
            testing::make_source_file(folder / fmt::format(fmt::runtime(pattern), i + 1), size, kind, i + 1));
    return files;
}

QStringList column(TransferWindowState& window, int index) {
    QStringList texts;
    for (int row = 0; row < window.file_rows().rowCount(); ++row)
        texts << window.file_rows().statuses(row)->rows()[index].text;
    return texts;
}

struct Controller {
    TransferWindowState window;
    TransferController controller{window};
    std::vector<std::pair<std::vector<std::filesystem::path>, bool>> opened;
    std::vector<std::vector<std::filesystem::path>> written;
    std::vector<reelwarden::transfer::TransferRequest> retried;
    std::vector<std::string> notified;
    int finished = 0;
    int hidden = 0;
    int shown = 0;

    Controller() {
        testing::gui_application();
        controller.on_open_folders = [this](std::vector<std::filesystem::path> folders, bool background) {
            opened.emplace_back(std::move(folders), background);
        };
        controller.on_folders_written = [this](std::vector<std::filesystem::path> folders) {
            written.push_back(std::move(folders));
        };
        controller.on_retry = [this](reelwarden::transfer::TransferRequest request) {
            retried.push_back(std::move(request));
        };
        controller.on_notify = [this](const std::string& title, const std::string&) { notified.push_back(title); };
        controller.on_finished = [this](const auto&, const auto&) { ++finished; };
        controller.on_hide = [this] { ++hidden; };
        controller.on_show = [this] { ++shown; };
    }
    // Replays a recorded run as the pump and the job's result deliver it; `between` sees every event applied.
    void replay(const RecordedRun& run, const std::function<void(const TransferEvent&)>& between = {}) {
        controller.prepare_run(run.request);
        for (const TransferEvent& event : run.events) {
            controller.apply_event(event);
            if (between) between(event);
        }
        controller.on_transfer_finished(run.request, run.summary);
    }
};

template <typename T>
const T* as(const TransferEvent& event) {
    return std::get_if<T>(&event);
}

// A clean run to two destinations followed from the first event to the result: the cells move through
// Copying and Verifying to Verified in place, the media counts go down once per file, and the table is
// never rebuilt.
// The window's tabs write their position.
TEST(TransferController, TabsHaveTheirIndicesBothWays) {
    testing::expect_indices("tab", transfer_tab_indices, {{TransferTab::Files, 0}, {TransferTab::Log, 1}});
}

// The window's QML names what the rows and the window's values hold; what it hands back reads as it was
// written, and a value of no name as the first.
TEST(TransferRows, StatesReachQmlUnderTheirNamesAndComeBack) {
    using transfer_window::CellState;
    using transfer_window::StatusKind;
    struct ToneCase {
        StatusKind kind;
        tone_enum::Tone tone;
    };
    for (const ToneCase& c :
         {ToneCase{StatusKind::busy, tone_enum::Busy}, ToneCase{StatusKind::success, tone_enum::Success},
          ToneCase{StatusKind::warning, tone_enum::Warning}, ToneCase{StatusKind::error, tone_enum::Error},
          ToneCase{StatusKind::paused, tone_enum::Idle}}) {
        SCOPED_TRACE(static_cast<int>(c.kind));
        EXPECT_EQ(tone_of(c.kind), c.tone);
        EXPECT_EQ(status_kind_of(c.tone), c.kind);
    }
    EXPECT_EQ(status_kind_of(7), StatusKind::busy);
    struct CellCase {
        CellState state;
        cell_state_enum::CellState named;
    };
    for (const CellCase& c :
         {CellCase{CellState::waiting, cell_state_enum::Waiting},
          CellCase{CellState::in_progress, cell_state_enum::InProgress},
          CellCase{CellState::done, cell_state_enum::Done}, CellCase{CellState::skipped, cell_state_enum::Skipped},
          CellCase{CellState::failed, cell_state_enum::Failed},
          CellCase{CellState::not_done, cell_state_enum::NotDone}}) {
        SCOPED_TRACE(static_cast<int>(c.state));
        EXPECT_EQ(cell_state_enum::of(c.state), c.named);
        EXPECT_EQ(file_cell(status_row({"", 0.0F, c.state})).state, c.state);
    }
    EXPECT_EQ(cell_state_enum::cell_state_of(-1), CellState::waiting);
}

TEST(TransferController, FollowsACleanRunToTwoDestinations) {
    TempDir dir;
    auto files = clips(dir / "card/DCIM", 2, 700'000, base::MediaKind::Jpeg, "IMG_{:04}.JPG");
    const auto video = clips(dir / "card/CLIP", 1, 9'000'000);
    files.insert(files.end(), video.begin(), video.end());
    const RecordedRun run = record(request_for(files, dir / "card", dir / "a", dir / "b"));
    Controller c;
    c.controller.prepare_run(run.request);
    EXPECT_EQ(c.shown, 1);
    EXPECT_EQ(c.window.route_text(), "CARD → A + B");
    EXPECT_EQ(c.window.source_detail(), "10 MB · 3 files");
    EXPECT_EQ(c.window.progress_caption(), "Reading from CARD");
    EXPECT_EQ(column(c.window, 1), (QStringList{"Waiting", "Waiting", "Waiting"}));
    EXPECT_EQ(c.window.media_counts(), (QList<int>{2, 1, 0}));
    EXPECT_EQ(c.window.write_note(), "Read once, written to A and B at the same time.");
    QSignalSpy inserted(&c.window.file_rows(), &QAbstractItemModel::rowsInserted);
    QSignalSpy reset(&c.window.file_rows(), &QAbstractItemModel::modelReset);
    QSignalSpy cells_changed(c.window.file_rows().statuses(2), &QAbstractItemModel::dataChanged);

    std::vector<QList<int>> counts;
    for (const TransferEvent& event : run.events) {
        c.controller.apply_event(event);
        if (const auto* started = as<reelwarden::transfer::event::FileStarted>(event)) {
            EXPECT_EQ(c.window.current_file_index(), static_cast<int>(started->index));
            EXPECT_EQ(c.window.file_rows().statuses(static_cast<int>(started->index))->rows()[0].text, "Copying 0%");
            if (started->index == 2) {
                EXPECT_EQ(c.window.current_file_name(), "C0001.MP4");
                EXPECT_EQ(c.window.current_file_extension(), "MP4");
                EXPECT_EQ(c.window.current_file_detail(), "Video · 9 MB · file 3 of 3");
                EXPECT_EQ(c.window.next_file_text(), "");
            }
            if (started->index == 0) {
                EXPECT_EQ(c.window.next_file_text(), "Next: IMG_0002.JPG");
            }
        }
        if (as<reelwarden::transfer::event::FileResult>(event)) counts.push_back(c.window.media_counts());
    }
    EXPECT_EQ(counts, (std::vector<QList<int>>{{1, 1, 0}, {0, 1, 0}, {0, 0, 0}}));
    EXPECT_EQ(c.window.status_text(), "Copying · 100%");
    EXPECT_GT(cells_changed.count(), 2);
    EXPECT_EQ(inserted.count() + reset.count(), 0);

    c.controller.on_transfer_finished(run.request, run.summary);
    EXPECT_TRUE(c.window.finished());
    EXPECT_EQ(c.window.phase(), transfer_phase_enum::Ended);
    EXPECT_EQ(c.window.current_file_index(), -1);
    EXPECT_TRUE(c.window.media_counts().isEmpty());
    EXPECT_EQ(column(c.window, 0), (QStringList{"Verified", "Verified", "Verified"}));
    EXPECT_EQ(c.window.outcome_title(), "Transfer complete");
    EXPECT_EQ(c.window.status_text(), "Complete");
    EXPECT_EQ(c.window.status_kind(), tone_enum::Success);
    EXPECT_EQ(c.window.alert_text(), "Every file is on A and B.");
    EXPECT_TRUE(c.window.outcome_note().endsWith("\nChecksums matched on A and B."));
    ASSERT_EQ(c.window.destination_cards().rows().size(), 2u);
    EXPECT_EQ(c.window.destination_cards().rows()[1].status, "Verified");
    EXPECT_EQ(c.window.destination_cards().rows()[1].summary, "Copied 3 · Skipped 0 · Failed 0");
    EXPECT_EQ(c.window.log_rows().rowCount(), 0);
    EXPECT_TRUE(c.window.can_open_sheets());
    EXPECT_FALSE(c.window.can_retry());
    EXPECT_EQ(c.window.eject_text(), "");
    EXPECT_EQ(c.notified, std::vector<std::string>{"Transfer complete"});
    EXPECT_EQ(c.finished, 1);
    EXPECT_TRUE(c.opened.empty());  // its outcome is said before the folders open
    // while sheets open on them catch up at once
    EXPECT_EQ(c.written, std::vector<std::vector<std::filesystem::path>>{{dir / "a/2023"}});
    ASSERT_TRUE(QTest::qWaitFor([&] { return !c.opened.empty(); }, 10000));
    ASSERT_EQ(c.opened.size(), 1u);
    EXPECT_EQ(c.opened[0].first, std::vector<std::filesystem::path>{dir / "a/2023"});
    EXPECT_TRUE(c.opened[0].second);  // the request's background setting

    // The same window serves the next run with nothing of this one left.
    c.controller.prepare_run(run.request);
    EXPECT_FALSE(c.window.finished());
    EXPECT_EQ(c.window.outcome_title(), "");
    EXPECT_EQ(c.window.alert_title(), "");
    EXPECT_EQ(c.window.selected_tab(), 0);
    EXPECT_EQ(column(c.window, 0), (QStringList{"Waiting", "Waiting", "Waiting"}));
}

// The backup fills up: the route marks it lost, the alert and the notes say so, the failed file's cell and
// the log row follow, the log comes to the front, and the card ends Full.
TEST(TransferController, ABackupGoingFullDuringTheRun) {
    if (!testing::running_as_root()) GTEST_SKIP() << "mounting a small tmpfs needs root";
    TempDir dir;
    testing::TmpfsMount small(dir / "small", "8m");
    ASSERT_TRUE(small.mounted());
    const RecordedRun run = record(
        request_for(clips(dir / "card", 5, 3 * 1024 * 1024), dir / "card", dir / "a", small.path() / "Backup"));
    Controller c;
    bool checked = false;
    c.replay(run, [&](const TransferEvent& event) {
        if (!as<reelwarden::transfer::event::DestinationState>(event)) return;
        checked = true;
        EXPECT_EQ(c.window.route_text(), "CARD → A, B (lost)");
        EXPECT_EQ(c.window.selected_tab(), 1);
        EXPECT_EQ(c.window.log_problem_count(), 1);
        EXPECT_EQ(c.window.alert_title(), "B is full.");
        EXPECT_EQ(c.window.alert_kind(), 2);
        EXPECT_EQ(c.window.status_kind(), tone_enum::Warning);
        EXPECT_EQ(c.window.write_note(), "B is offline. Writing to A only.");
        EXPECT_EQ(c.window.footer_note(),
                  "The transfer ends if A disconnects too, since no destination would be left.");
    });
    EXPECT_TRUE(checked);
    ASSERT_EQ(c.window.log_rows().rowCount(), 1);
    const LogRowData& row = c.window.log_rows().rows()[0];
    EXPECT_EQ(row.where, "Backup");
    EXPECT_EQ(row.severity, "Error");
    EXPECT_EQ(row.state, tone_enum::Error);
    EXPECT_EQ(row.message, "B is full. Backup stopped.");
    const QStringList backup = column(c.window, 1);
    EXPECT_EQ(backup.mid(0, 2), (QStringList{"Verified", "Verified"}));
    EXPECT_TRUE(backup[2].startsWith("Failed · ")) << backup[2].toStdString();
    EXPECT_EQ(backup.mid(3), (QStringList{"Not copied", "Not copied"}));
    EXPECT_EQ(c.window.outcome_title(), "Finished with 1 problem");
    EXPECT_EQ(c.window.route_text(), "CARD → A, B (lost)");
    const auto& cards = c.window.destination_cards().rows();
    EXPECT_EQ(cards[0].status, "Verified");
    EXPECT_EQ(cards[1].status, "Full");
    EXPECT_EQ(cards[1].summary, "Copied 2 · Skipped 0 · Failed 1 · Not copied 2");
    EXPECT_EQ(c.window.alert_text(), "Some files are missing from a destination. See the Log.");
}

// Card names holding a line feed or \x01 (a card of another system's making) are shown escaped, as names that
// are not UTF-8 are: each on its one line in the file list, the Log and the program log, where a line feed
// would split it and \x01 would not be seen. The copy on the drive keeps the name's bytes.
TEST(TransferController, NamesWithControlCharactersAreShownEscaped) {
    TempDir dir;
    const std::vector<plan::ScannedFile> files = {
        testing::make_source_file(dir / "card/nl\nname.JPG", 20'000, base::MediaKind::Jpeg, 1),
        testing::make_source_file(dir / "card/ctl\x01.JPG", 21'000, base::MediaKind::Jpeg, 2)};
    testing::write_file(dir / "b", "a file where the Backup's folder goes");  // each file fails there, named
    const testing::LogCapture log("reelwarden::ingest::run");
    const RecordedRun run = record(request_for(files, dir / "card", dir / "a", dir / "b"));
    Controller c;
    c.replay(run);

    const QStringList shown{"nl\\x0Aname.JPG", "ctl\\x01.JPG"};
    QStringList listed;
    for (const auto& row : c.window.file_rows().rows()) listed << row.name;
    EXPECT_EQ(listed, shown);
    QStringList logged;
    for (const LogRowData& row : c.window.log_rows().rows()) {
        logged << row.path;
        EXPECT_EQ(row.where, "Backup");
    }
    EXPECT_EQ(logged, shown);
    const std::vector<std::string> lines = log.lines();
    for (const QString& name : shown)
        EXPECT_TRUE(std::ranges::any_of(lines, [&](const std::string& line) {
            return line.find(" " + name.toStdString() + ": Not copied (") != std::string::npos;
        })) << name.toStdString();
    for (const std::string& line : lines) EXPECT_EQ(line.find_first_of("\n\x01"), std::string::npos) << line;
    for (std::size_t i = 0; i < files.size(); ++i) {
        const std::filesystem::path copy = run.request.plan.primary[i].dest_path;
        EXPECT_EQ(copy.filename(), files[i].path.filename());
        EXPECT_TRUE(testing::same_bytes(copy, files[i].path));
    }
}

// The source pulled mid-run: stopped, the source card lost, Try again offered but disabled; the watch
// enables it at the first tick after the source folder is back.
TEST(TransferController, TheSourceLostMidRunWatchesForItsReturn) {
    if (!testing::running_as_root()) GTEST_SKIP() << "mounting and unmounting a tmpfs needs root";
    TempDir dir;
    testing::TmpfsMount card(dir / "card", "256m");
    ASSERT_TRUE(card.mounted());
    const auto files = clips(card.path() / "DCIM", 8, 4 * 1024 * 1024, base::MediaKind::Raw, "IMG_{:04}.CR2");
    const RecordedRun run = record(request_for(files, card.path() / "DCIM", dir / "a", dir / "b"),
                                   [&](const TransferEvent& event, std::atomic<bool>&) {
                                       const auto* result = as<reelwarden::transfer::event::FileResult>(event);
                                       if (result && result->index == 1) card.unmount();
                                   });
    ASSERT_TRUE(run.summary.source_lost);
    Controller c;
    c.replay(run);
    EXPECT_EQ(c.window.outcome_title(), "Transfer stopped");
    EXPECT_EQ(c.window.activity_title(), "Transfer");
    EXPECT_EQ(c.window.activity_subtitle(), "Stopped: the source is gone");
    EXPECT_TRUE(c.window.source_lost());
    EXPECT_EQ(c.window.source_state_text(), "Disconnected");
    EXPECT_EQ(c.window.alert_title(), "CARD disconnected.");
    EXPECT_TRUE(c.window.can_retry());
    EXPECT_FALSE(c.window.retry_enabled());
    EXPECT_EQ(c.window.selected_tab(), 1);
    EXPECT_EQ(c.window.media_counts(), QList<int>{});
    const auto fatal = std::find_if(run.summary.reports.begin(), run.summary.reports.end(),
                                    [](const auto& r) { return r.severity == reelwarden::transfer::Severity::Fatal; });
    ASSERT_NE(fatal, run.summary.reports.end());
    EXPECT_TRUE(c.window.outcome_note().startsWith(
        QString::fromStdString(fmt::format("CARD was disconnected while reading {}.\n", fatal->file))));
    // Nothing is left waiting or under way: every file was copied, failed with the source, or not reached.
    const QStringList primary = column(c.window, 0);
    EXPECT_EQ(
        primary.filter("Verified").size() + primary.filter("Failed · ").size() + primary.filter("Not copied").size(),
        primary.size())
        << primary.join(" | ").toStdString();
    EXPECT_FALSE(primary.filter("Not copied").isEmpty());
    EXPECT_TRUE(c.controller.source_watch_active());
    // nor a moment later, when a finished run's folders open
    EXPECT_FALSE(QTest::qWaitFor([&] { return !c.opened.empty(); }, 3000));

    c.controller.check_watched_source();
    EXPECT_FALSE(c.window.retry_enabled());  // still gone at the watch's look
    std::filesystem::create_directories(card.path() / "DCIM");
    EXPECT_TRUE(QTest::qWaitFor([&] { return c.window.retry_enabled(); }, 3000));  // the watch's own timer

    c.window.try_again();
    EXPECT_FALSE(c.controller.source_watch_active());
    EXPECT_FALSE(c.window.retry_enabled());
    EXPECT_EQ(c.window.footer_note(), "Preparing…");
    ASSERT_EQ(c.retried.size(), 1u);
    EXPECT_EQ(c.retried[0], run.request);
}

// Cancelling during the first file lets it finish; the rest is "Not copied" and the run ends cancelled,
// without a notification, folders or Try again.
TEST(TransferController, ACancelledRun) {
    TempDir dir;
    // Clips streamed one by one: the writers start the files of a batch within moments of each other.
    const RecordedRun run = record(request_for(clips(dir / "card", 4, reelwarden::transfer::max_small_file + 1),
                                               dir / "card", dir / "a", dir / "b"),
                                   [](const TransferEvent& event, std::atomic<bool>& cancel) {
                                       if (as<reelwarden::transfer::event::FileStarted>(event)) cancel = true;
                                   });
    ASSERT_TRUE(run.summary.cancelled);
    Controller c;
    c.replay(run);
    EXPECT_EQ(c.window.outcome_title(), "Transfer cancelled");
    EXPECT_EQ(c.window.status_text(), "Cancelled");
    EXPECT_EQ(c.window.outcome_kind(), 2);
    EXPECT_EQ(c.window.source_state_text(), "Stopped");
    EXPECT_EQ(c.window.source_note(), "1 of 4 files read");
    EXPECT_TRUE(c.window.outcome_note().startsWith("1 of 4 files · 4 MB · ")) << c.window.outcome_note().toStdString();
    EXPECT_EQ(column(c.window, 1), (QStringList{"Verified", "Not copied", "Not copied", "Not copied"}));
    EXPECT_EQ(c.window.destination_cards().rows()[0].status, "Stopped");
    EXPECT_EQ(c.window.destination_cards().rows()[0].summary, "Copied 1 · Skipped 0 · Failed 0 · Not copied 3");
    EXPECT_EQ(c.window.footer_note(), "Files already on a destination are skipped next time.");
    EXPECT_FALSE(c.window.can_retry());
    EXPECT_TRUE(c.notified.empty());
    // nor a moment later, when a finished run's folders open
    EXPECT_FALSE(QTest::qWaitFor([&] { return !c.opened.empty(); }, 3000));
}

// A run that finds every file already on both destinations reads and verifies nothing, and says so.
TEST(TransferController, ARunWithNothingToCopy) {
    TempDir dir;
    auto request = request_for(clips(dir / "card", 3, 1000), dir / "card", dir / "a", dir / "b");
    for (auto* list : {&request.plan.primary, &request.plan.backup})
        for (auto& entry : *list) entry.already_there = true;
    const RecordedRun run = record(request);
    Controller c;
    c.replay(run);
    EXPECT_EQ(c.window.outcome_title(), "Transfer complete");
    EXPECT_EQ(c.window.source_state_text(), "Nothing to read");
    EXPECT_EQ(c.window.source_note(), "Every file was already on the destinations");
    EXPECT_EQ(c.window.outcome_note().split('\n').mid(1),
              (QStringList{"Every file was already on A and B; nothing was copied there."}));
    EXPECT_EQ(column(c.window, 0),
              (QStringList{"Skipped · already there", "Skipped · already there", "Skipped · already there"}));
    for (const auto& card : c.window.destination_cards().rows()) EXPECT_EQ(card.status, "Done");
}

// After a run that left no history, an ASC MHL run checks the copies already there against the card before
// its generation: the window names the copy, how many of how many and the bytes, on the destination checking,
// where it said "Copying · 0%", "Reading file 0 of 0" and "0 B of 0 B" before; the other destination waits,
// where it said "Writing".
TEST(TransferController, ShowsTheHistorysCheckOfCopiesAlreadyThere) {
    TempDir dir;
    auto request = request_for(clips(dir / "card", 3, 1'000'000), dir / "card", dir / "a", dir / "b");
    request.log_format = settings::LogFormat::AscMhl;
    for (auto* list : {&request.plan.primary, &request.plan.backup})
        for (auto& entry : *list) {
            testing::write_file(entry.dest_path, testing::read_file(entry.source->path.path()));
            entry.already_there = true;
        }
    const RecordedRun run = record(request);
    Controller c;
    struct Shown {
        QString status, source_note, footer_title, footer_text, primary, backup;
        double progress;
        bool operator==(const Shown&) const = default;
    };
    std::vector<Shown> shown;
    c.replay(run, [&](const TransferEvent& event) {
        if (!as<reelwarden::transfer::event::HistoryCheck>(event) || c.window.finished()) return;
        const auto& cards = c.window.destination_cards().rows();
        shown.push_back({c.window.status_text(), c.window.source_note(), c.window.footer_title(),
                         c.window.footer_text(), cards[0].status, cards[1].status,
                         std::round(c.window.overall_progress() * 100) / 100});
    });
    const std::vector<Shown> expected = {
        {"Checking copies already there · 0%", "Checking copy 1 of 3 on A: 2023/C0001.MP4",
         "0 of 3 copies checked · 0 B of 3 MB", "", "Checking", "Waiting", 0.0},
        {"Checking copies already there · 33%", "Checking copy 2 of 3 on A: 2023/C0002.MP4",
         "1 of 3 copies checked · 1 MB of 3 MB", "", "Checking", "Waiting", 0.33},
        {"Checking copies already there · 66%", "Checking copy 3 of 3 on A: 2023/C0003.MP4",
         "2 of 3 copies checked · 2 MB of 3 MB", "", "Checking", "Waiting", 0.67},
        {"Checking copies already there · 100%", "Checked 3 of 3 copies on A", "3 of 3 copies checked · 3 MB of 3 MB",
         "", "Waiting", "Waiting", 1.0},
        {"Checking copies already there · 0%", "Checking copy 1 of 3 on B: 2023/C0001.MP4",
         "0 of 3 copies checked · 0 B of 3 MB", "", "Waiting", "Checking", 0.0},
        {"Checking copies already there · 33%", "Checking copy 2 of 3 on B: 2023/C0002.MP4",
         "1 of 3 copies checked · 1 MB of 3 MB", "", "Waiting", "Checking", 0.33},
        {"Checking copies already there · 66%", "Checking copy 3 of 3 on B: 2023/C0003.MP4",
         "2 of 3 copies checked · 2 MB of 3 MB", "", "Waiting", "Checking", 0.67},
        {"Checking copies already there · 100%", "Checked 3 of 3 copies on B", "3 of 3 copies checked · 3 MB of 3 MB",
         "", "Waiting", "Waiting", 1.0}};
    EXPECT_EQ(shown, expected);
    EXPECT_EQ(c.window.outcome_title(), "Transfer complete");
    EXPECT_EQ(reelwarden::reports::history_paths(dir / "b/ascmhl"),
              (std::set<std::string>{"2023/C0001.MP4", "2023/C0002.MP4", "2023/C0003.MP4"}));
}

// A Cancel while the history checks copies already there ends the run as cancelled, not as one with problems:
// here every file was there, so only the check reads the Cancel, which it had before its first copy.
TEST(TransferController, ACancelDuringTheHistorysCheckEndsTheRunCancelled) {
    TempDir dir;
    auto request = request_for(clips(dir / "card", 3, 1'000'000), dir / "card", dir / "a", dir / "b");
    request.log_format = settings::LogFormat::AscMhl;
    for (auto* list : {&request.plan.primary, &request.plan.backup})
        for (auto& entry : *list) {
            testing::write_file(entry.dest_path, testing::read_file(entry.source->path.path()));
            entry.already_there = true;
        }
    const RecordedRun run = record(request, {}, true);
    Controller c;
    c.replay(run);
    EXPECT_EQ(c.window.outcome_title(), "Transfer cancelled");
    EXPECT_EQ(c.window.status_text(), "Cancelled");
    for (const auto& card : c.window.destination_cards().rows()) {
        EXPECT_EQ(card.status, "Stopped");
        EXPECT_EQ(card.summary, "Copied 0 · Skipped 3 · Failed 0");
    }
    EXPECT_FALSE(std::filesystem::exists(dir / "a/ascmhl"));
}

// A file whose name another ingest was writing waits, after the run's own copies, for that copy to end: the window
// says it waits for another ingest's copy of that name, its cells say so, and no count passes its whole at any
// event (it read "Copying · 100%", "Reading file 4 of 3", "Next: C0003.MP4", copied already, and counted the
// file's bytes again).
TEST(TransferController, AFileWaitingForAnotherIngestsCopyOfItsNameIsShownWaiting) {
    TempDir dir;
    auto request = request_for(clips(dir / "card", 3, 1'000'000), dir / "card", dir / "a", dir / "b");
    auto theirs = reelwarden::transfer::PartFile::create(request.plan.primary[1]);  // C0002.MP4 on A
    ASSERT_TRUE(theirs);
    const RecordedRun run = record(request, [&](const TransferEvent& event, std::atomic<bool>&) {
        const auto* started = as<reelwarden::transfer::event::FileStarted>(event);
        if (started && started->awaits_another_ingest) theirs->abandon();  // their copy gives up: this run makes it
    });
    Controller c;
    std::vector<QString> waiting;
    c.replay(run, [&](const TransferEvent& event) {
        if (c.window.finished()) return;
        EXPECT_LE(c.window.overall_progress(), 1.0) << c.window.footer_title().toStdString();
        unsigned started = 0, total = 0, done = 0, files = 0;
        const std::string note = c.window.source_note().toStdString();
        if (std::sscanf(note.c_str(), "Reading file %u of %u", &started, &total) == 2)
            EXPECT_LE(started, total) << note;
        const std::string footer = c.window.footer_title().toStdString();
        ASSERT_EQ(std::sscanf(footer.c_str(), "%u of %u files", &done, &files), 2) << footer;
        EXPECT_LE(done, files) << footer;
        const auto* file = as<reelwarden::transfer::event::FileStarted>(event);
        if (!file || !file->awaits_another_ingest) return;
        waiting = {c.window.status_text(), c.window.source_note(), c.window.current_file_detail(),
                   c.window.next_file_text(), c.window.current_file_progress_text()};
        for (const auto& cell : c.window.file_rows().statuses(1)->rows()) waiting.push_back(cell.text);
    });
    EXPECT_EQ(waiting, (std::vector<QString>{"Waiting for another ingest",
                                             "C0002.MP4 waits for another ingest's copy "
                                             "of that name",
                                             "Video · 1 MB · waits for another ingest's copy of C0002.MP4", "", "",
                                             "Waiting for another ingest", "Waiting for another ingest"}));
    EXPECT_EQ(c.window.outcome_title(), "Transfer complete");
    EXPECT_EQ(column(c.window, 0)[1], "Verified");
    EXPECT_EQ(column(c.window, 1)[1], "Verified");
    EXPECT_EQ(run.summary.destinations[0].copied, 3u);
}

// The real job under the controller: a close request while it copies keeps the window, cancels and says
// so; the result still arrives and ends the copy; then a close request lets the window go. Try again and
// Open contact sheets reach their slots, the folders in the foreground.
TEST(TransferController, CloseRequestDuringACopyAndTheClosingActions) {
    TempDir dir;
    Controller c;
    auto request = request_for(clips(dir / "card", 12, 3'000'000, base::MediaKind::Jpeg, "IMG_{:04}.JPG"), dir / "card",
                               dir / "a", dir / "b");
    c.controller.start_transfer(request, std::nullopt, nullptr);
    EXPECT_TRUE(c.controller.copying());
    EXPECT_TRUE(QTest::qWaitFor([&] { return c.window.current_file_index() >= 0; }, 10000));
    EXPECT_TRUE(c.window.close_requested());
    EXPECT_TRUE(c.window.cancelling());
    EXPECT_TRUE(c.window.close_requested());  // a second request changes nothing more
    EXPECT_TRUE(QTest::qWaitFor([&] { return !c.controller.copying(); }, 20000));
    EXPECT_EQ(c.window.outcome_title(), "Transfer cancelled");
    EXPECT_FALSE(c.window.close_requested());
    // What the cancelled run wrote shows in the sheets open on it.
    EXPECT_EQ(c.written, std::vector<std::vector<std::filesystem::path>>{{dir / "a/2023"}});

    c.window.try_again();
    ASSERT_EQ(c.retried.size(), 1u);
    EXPECT_EQ(c.retried[0], request);
    c.window.open_contact_sheets();
    ASSERT_EQ(c.opened.size(), 1u);
    EXPECT_EQ(c.opened[0].first, std::vector<std::filesystem::path>{dir / "a/2023"});
    EXPECT_FALSE(c.opened[0].second);
    EXPECT_EQ(c.hidden, 1);
    c.window.close();
    EXPECT_EQ(c.hidden, 2);
}

// A card of many small files through the real job and pump: the window shows the model at most once per
// show interval (plus the start and the end) however many events come, the tables and cards are changed in
// place and never rebuilt, and the end shows every file as the engine left it, also when the job's result
// arrives before the pump has taken its last events.
TEST(TransferController, ManySmallFilesRewriteTheWindowOncePerIntervalNotPerEvent) {
    TempDir dir;
    Controller c;
    constexpr int count = 600;
    const auto request = request_for(clips(dir / "card/DCIM", count, 1000, base::MediaKind::Jpeg, "IMG_{:04}.JPG"),
                                     dir / "card", dir / "a", dir / "b");
    c.controller.prepare_run(request);  // the table and cards of the run, made before anything is counted
    QSignalSpy current_file(&c.window, &TransferWindowState::current_file_index_changed);
    QSignalSpy footer(&c.window, &TransferWindowState::footer_title_changed);
    QSignalSpy rows_inserted(&c.window.file_rows(), &QAbstractItemModel::rowsInserted);
    QSignalSpy rows_reset(&c.window.file_rows(), &QAbstractItemModel::modelReset);
    QSignalSpy cards_inserted(&c.window.destination_cards(), &QAbstractItemModel::rowsInserted);
    QSignalSpy cards_removed(&c.window.destination_cards(), &QAbstractItemModel::rowsRemoved);
    QSignalSpy cards_reset(&c.window.destination_cards(), &QAbstractItemModel::modelReset);
    QSignalSpy cards_changed(&c.window.destination_cards(), &QAbstractItemModel::dataChanged);
    const auto started = std::chrono::steady_clock::now();
    c.controller.start_transfer(request, std::nullopt, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !c.controller.copying(); }, 60000));
    const auto intervals = (std::chrono::steady_clock::now() - started) / TransferController::show_interval;

    // Each file alone brings a start, a result and a progress event; every show writes the current file and
    // the footer once, and each of the two cards; the finish writes them once more.
    const auto most = static_cast<qsizetype>(intervals) + 3;
    EXPECT_LE(current_file.count(), most);
    EXPECT_LE(footer.count(), most);
    EXPECT_LE(cards_changed.count(), 2 * most);
    EXPECT_LT(current_file.count(), count / 2);
    EXPECT_EQ(rows_inserted.count() + rows_reset.count(), 0);
    EXPECT_EQ(cards_inserted.count() + cards_removed.count() + cards_reset.count(), 0);
    EXPECT_EQ(column(c.window, 0), QStringList(count, "Verified"));
    EXPECT_EQ(column(c.window, 1), QStringList(count, "Verified"));
    ASSERT_EQ(c.window.destination_cards().rows().size(), 2u);
    EXPECT_EQ(c.window.destination_cards().rows()[1].summary,
              QString::fromStdString(fmt::format("Copied {} · Skipped 0 · Failed 0", count)));
    EXPECT_EQ(c.window.outcome_title(), "Transfer complete");
    EXPECT_EQ(c.window.current_file_index(), -1);
}

TEST(TransferController, TryAgainBeforeAnyRunDoesNothing) {
    Controller c;
    c.window.try_again();
    c.window.open_contact_sheets();
    EXPECT_TRUE(c.retried.empty());
    EXPECT_TRUE(c.opened.empty());
    EXPECT_EQ(c.window.footer_note(), "");
}

// A job that breaks off without a result still ends the window, with its reason in the log, so copying
// is cleared and Try again is offered.
TEST(TransferController, ACopyJobThatBrokeOffStillEndsTheRun) {
    TempDir dir;
    Controller c;
    const RecordedRun run = record(request_for(clips(dir / "card", 2, 1000), dir / "card", dir / "a"));
    c.controller.prepare_run(run.request);
    c.controller.apply_event(run.events.front());
    c.controller.on_copy_job_failed("std::bad_alloc");
    EXPECT_FALSE(c.controller.copying());
    EXPECT_TRUE(c.window.finished());
    EXPECT_EQ(c.window.outcome_title(), "Transfer stopped");
    EXPECT_EQ(c.window.outcome_kind(), 3);
    ASSERT_EQ(c.window.log_rows().rowCount(), 1);
    EXPECT_EQ(c.window.log_rows().rows()[0].message, "The copy job stopped: std::bad_alloc");
    EXPECT_EQ(c.window.log_rows().rows()[0].severity, "Fatal");
    EXPECT_EQ(c.window.selected_tab(), 1);
    EXPECT_EQ(column(c.window, 0), (QStringList{"Not copied", "Not copied"}));
    EXPECT_TRUE(c.window.can_retry());
    EXPECT_TRUE(c.window.retry_enabled());
}

// A loop-mounted card image "CARD" with two photos, and a request from it to "a" that can eject it.
struct CardImage {
    std::unique_ptr<testing::MountedImage> image;
    TempDir dir;
    std::vector<plan::ScannedFile> files;
    reelwarden::transfer::TransferRequest request;
};

// None, with `why` filled, where no image can be mounted.
std::unique_ptr<CardImage> card_image(std::string& why) {
    auto card = std::make_unique<CardImage>();
    card->image = testing::MountedImage::create(testing::MountedImage::Format::Ext4, "CARD", why);
    if (!card->image) return nullptr;
    card->files = clips(card->image->root() / "DCIM", 2, 100'000, base::MediaKind::Jpeg, "IMG_{:04}.JPG");
    card->request = request_for(card->files, card->image->root(), card->dir / "a");
    card->request.eject_root = card->image->root();
    return card;
}

// A complete run from a loop-mounted card image ejects it when asked (no udisks here, so through umount),
// with the hint following; with a cloud destination uploading from the card nothing is ejected.
TEST(TransferController, EjectsTheCardAfterACompleteRun) {
    std::string why;
    const auto card = card_image(why);
    if (!card) GTEST_SKIP() << why;
    const auto& image = card->image;
    const auto& files = card->files;
    const TempDir& dir = card->dir;
    auto request = card->request;
    request.unmount_after = true;
    request.cloud_destinations = {{"acc", "B2", false, true}};
    Controller c;
    c.replay(record(request));
    EXPECT_EQ(c.window.eject_text(), "");
    EXPECT_EQ(c.window.footer_note(), "");
    EXPECT_TRUE(image->mounted());

    request.cloud_destinations.clear();
    request.plan = testing::plan_for(files, dir / "b");
    c.replay(record(request));
    EXPECT_EQ(c.window.footer_note(), "Ejecting CARD…");
    EXPECT_EQ(c.window.eject_text(), "");
    EXPECT_TRUE(QTest::qWaitFor([&] { return c.window.footer_note() != "Ejecting CARD…"; }, 15000));
    EXPECT_EQ(c.window.footer_note(), "CARD was ejected; you can remove it.");
    EXPECT_FALSE(image->mounted());

    // Nothing left to eject: the failure says why, and a card that is gone is not offered again.
    c.window.eject_source();
    EXPECT_TRUE(QTest::qWaitFor([&] { return c.window.footer_note() != "Ejecting CARD…"; }, 15000));
    EXPECT_TRUE(c.window.footer_note().startsWith("Couldn't eject CARD: ")) << c.window.footer_note().toStdString();
    EXPECT_EQ(c.window.eject_text(), "");
}

// A controller that ends while its eject runs waits for it: the card is unmounted once it is gone, and no
// thread of the eject runs on into the end of the program.
TEST(TransferController, EndsOnceItsEjectHasEnded) {
    std::string why;
    const auto card = card_image(why);
    if (!card) GTEST_SKIP() << why;
    auto request = card->request;
    request.unmount_after = true;
    {
        Controller c;
        c.replay(record(request));
        EXPECT_EQ(c.window.footer_note(), "Ejecting CARD…");
    }
    EXPECT_FALSE(card->image->mounted());
}

// Eject is offered while the volumes listed hold the card: a card unmounted after the run (from the desktop,
// or the Ingest window's menu) takes the button with it, and brings it back when it is mounted again.
TEST(TransferController, EjectFollowsTheCard) {
    std::string why;
    const auto card = card_image(why);
    if (!card) GTEST_SKIP() << why;
    const auto& image = card->image;
    const auto& files = card->files;
    auto request = card->request;
    Controller c;
    c.replay(record(request));
    EXPECT_EQ(c.window.eject_text(), "Eject CARD");
    c.controller.follow_volumes(volumes::list_volumes());
    EXPECT_EQ(c.window.eject_text(), "Eject CARD");

    ASSERT_TRUE(image->unmount());
    c.controller.follow_volumes(volumes::list_volumes());
    EXPECT_EQ(c.window.eject_text(), "");
    ASSERT_TRUE(image->mount());
    c.controller.follow_volumes(volumes::list_volumes());
    EXPECT_EQ(c.window.eject_text(), "Eject CARD");

    // An eject the system refuses (a file still open on the card) offers it again: the card is still there.
    {
        std::ifstream open_file(files[0].path.path());
        ASSERT_TRUE(open_file.is_open());
        c.window.eject_source();
        EXPECT_TRUE(QTest::qWaitFor([&] { return c.window.footer_note() != "Ejecting CARD…"; }, 15000));
    }
    EXPECT_TRUE(c.window.footer_note().startsWith("Couldn't eject CARD: ")) << c.window.footer_note().toStdString();
    EXPECT_EQ(c.window.eject_text(), "Eject CARD");
    EXPECT_TRUE(image->mounted());

    // A new run shows no Eject of the last one, whatever the listings say meanwhile.
    request.eject_root.reset();
    request.plan = testing::plan_for(files, card->dir / "b");
    c.controller.prepare_run(request);
    c.controller.follow_volumes(volumes::list_volumes());
    EXPECT_EQ(c.window.eject_text(), "");
}

// ---- Cloud destinations, from a real upload queue in a temporary folder (its thread not started) ----

struct CloudRun {
    TempDir dir;
    std::shared_ptr<cloud::UploadQueue> queue;
    std::uint64_t batch = 0;
    std::vector<plan::ScannedFile> files;

    CloudRun() {
        queue = std::make_shared<cloud::UploadQueue>(
            dir / "uploads.json",
            std::vector{settings::CloudAccount{.id = "acc", .label = "B2", .bucket = "bkt", .connected = true}},
            [](const std::string&) -> std::expected<std::string, std::string> { return "secret"; },
            cloud::RestoredQueue{});
        batch = queue->new_batch();
        files = clips(dir / "card", 3, 1000);
    }
    reelwarden::transfer::TransferRequest request(bool with_disk) const {
        auto request = request_for(files, dir / "card", dir / "a");
        if (!with_disk) request.destination_names.clear();
        request.cloud_destinations = {{"acc", "B2", !with_disk, true}};
        request.batch = batch;
        return request;
    }
    std::vector<cloud::Job> enqueue() {
        std::vector<cloud::Job> jobs;
        for (const auto& file : files)
            jobs.push_back({.account = "acc",
                            .path = file.path,
                            .key = file.path.filename().string(),
                            .size = 1000,
                            .batch = batch});
        queue->enqueue(jobs);
        const auto rows = queue->snapshot_all().rows;
        for (std::size_t i = 0; i < jobs.size(); ++i) jobs[i].id = rows[i].id;
        return jobs;
    }
};

TEST(TransferController, CloudCellsAndCardsFollowTheQueue) {
    CloudRun cloud;
    const auto jobs = cloud.enqueue();
    Controller c;
    c.controller.set_upload_queue(cloud.queue);
    cloud.queue->set_running(jobs[0].id);
    cloud.queue->set_running_bytes(500);
    c.controller.prepare_run(cloud.request(true));
    EXPECT_TRUE(c.controller.uploads_timer_active());
    EXPECT_EQ(column(c.window, 1), (QStringList{"Uploading 50%", "Waiting", "Waiting"}));
    ASSERT_EQ(c.window.cloud_cards().rows().size(), 1u);
    EXPECT_EQ(c.window.cloud_cards().rows()[0].status, "Uploading");
    EXPECT_EQ(c.window.cloud_cards().rows()[0].summary, "0 of 3 files · 2 KB left");

    QSignalSpy unchanged(c.window.file_rows().statuses(1), &QAbstractItemModel::dataChanged);
    c.controller.refresh_transfer_rows();
    EXPECT_EQ(unchanged.count(), 0);  // nothing changed, nothing written

    cloud.queue->finish_attempt(jobs[0], cloud::UploadOutcome::Kind::Uploaded);
    cloud.queue->finish_attempt(jobs[1], cloud::UploadOutcome::Kind::AlreadyThere);
    cloud.queue->cancel_jobs(jobs[2].id);
    c.controller.refresh_transfer_rows();
    EXPECT_EQ(unchanged.count(), 1);
    EXPECT_EQ(column(c.window, 1), (QStringList{"Uploaded", "Skipped · already there", "Cancelled"}));
    EXPECT_EQ(c.window.cloud_cards().rows()[0].status, "Cancelled");  // a cancelled upload is no success
    EXPECT_EQ(c.window.cloud_cards().rows()[0].summary, "1 file cancelled.");
    EXPECT_FALSE(c.controller.uploads_timer_active());
}

TEST(TransferController, ARunOnlyToTheCloud) {
    struct Case {
        const char* why;
        std::function<void(CloudRun&, const std::vector<cloud::Job>&)> settle;
        const char* title;
        const char* outcome;
        const char* status;
        int kind;
        const char* card;
    };
    const std::vector<Case> cases{
        {"uploading", [](CloudRun&, const auto&) {}, "Uploading", "Uploading to B2", "Uploading", 0, "Uploading"},
        {"complete",
         [](CloudRun& run, const auto& jobs) {
             for (const auto& job : jobs) run.queue->finish_attempt(job, cloud::UploadOutcome::Kind::Uploaded);
         },
         "Result", "Upload complete", "Complete", 1, "Uploaded"},
        {"all cancelled", [](CloudRun& run, const auto&) { run.queue->cancel_jobs(std::nullopt); }, "Result",
         "Uploads cancelled", "Cancelled", 2, "Cancelled"},
    };
    for (const Case& cs : cases) {
        SCOPED_TRACE(cs.why);
        CloudRun cloud;
        const auto jobs = cloud.enqueue();
        cs.settle(cloud, jobs);
        Controller c;
        c.controller.set_upload_queue(cloud.queue);
        c.controller.start_transfer(cloud.request(false), std::nullopt, nullptr);
        EXPECT_FALSE(c.controller.copying());
        EXPECT_TRUE(c.window.finished());
        EXPECT_EQ(c.window.phase(), transfer_phase_enum::Ended);
        EXPECT_EQ(c.window.route_text(), "CARD → B2");
        EXPECT_EQ(c.window.activity_title(), cs.title);
        EXPECT_EQ(c.window.activity_subtitle(), "Straight from the source to the cloud");
        EXPECT_EQ(c.window.outcome_title(), cs.outcome);
        EXPECT_EQ(c.window.status_text(), cs.status);
        EXPECT_EQ(c.window.outcome_kind(), cs.kind);
        EXPECT_EQ(c.window.cloud_cards().rows()[0].status, cs.card);
        EXPECT_EQ(c.window.cloud_cards().rows()[0].role, "Primary");
        EXPECT_TRUE(c.window.destination_cards().rows().empty());
        EXPECT_EQ(c.controller.uploads_timer_active(), std::string(cs.why) == "uploading");
    }
}

// The 1 s timer refreshes while uploads are pending and stops at the first refresh that finds none.
TEST(TransferController, TheUploadsTimerStopsWhenNothingIsPending) {
    CloudRun cloud;
    const auto jobs = cloud.enqueue();
    Controller c;
    c.controller.set_upload_queue(cloud.queue);
    c.controller.start_transfer(cloud.request(false), std::nullopt, nullptr);
    ASSERT_TRUE(c.controller.uploads_timer_active());
    for (const auto& job : jobs) cloud.queue->finish_attempt(job, cloud::UploadOutcome::Kind::Uploaded);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !c.controller.uploads_timer_active(); }, 3000));
    EXPECT_EQ(c.window.outcome_title(), "Upload complete");
    EXPECT_EQ(c.window.outcome_note(), "3 files on B2, each checked against its checksum.");
}

// A file refused for good, then retried from the cloud panel (which tells this window nothing): the open window
// goes on following the queue, so its row and card come to say uploaded.
TEST(TransferController, AnOpenWindowFollowsARetryOfAFailedFile) {
    CloudRun cloud;
    const auto jobs = cloud.enqueue();
    Controller c;
    c.controller.set_upload_queue(cloud.queue);
    c.controller.prepare_run(cloud.request(true));
    cloud.queue->finish_attempt(jobs[0], cloud::UploadOutcome::Kind::Uploaded);
    cloud.queue->finish_attempt(jobs[1], cloud::UploadOutcome::Kind::Uploaded);
    cloud.queue->finish_attempt(jobs[2], std::unexpected(cloud::UploadFailure::permanent("HTTP 403")));
    EXPECT_TRUE(QTest::qWaitFor([&] { return column(c.window, 1)[2] == "Failed · HTTP 403"; }, 3000));
    EXPECT_EQ(c.window.cloud_cards().rows()[0].status, "Failed");

    cloud.queue->retry_failed();
    const auto retried = cloud.queue->wait_for_job();
    ASSERT_TRUE(retried);
    cloud.queue->finish_attempt(*retried, cloud::UploadOutcome::Kind::Uploaded);
    EXPECT_TRUE(QTest::qWaitFor([&] { return column(c.window, 1)[2] == "Uploaded"; }, 3000));
    EXPECT_EQ(c.window.cloud_cards().rows()[0].status, "Uploaded");
    // Settled: nothing of the run can change any more.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !c.controller.uploads_timer_active(); }, 3000));
}

// Uploads from the primary start at the end: files on the primary wait, the others are not uploaded.
TEST(TransferController, UploadsFromThePrimaryAfterTheCopy) {
    CloudRun cloud;
    auto request = cloud.request(true);
    request.cloud_destinations[0].from_source = false;
    request.plan.primary[1].already_there = true;  // it is on the primary: still uploaded
    const RecordedRun run = record(request, [](const TransferEvent& event, std::atomic<bool>& cancel) {
        if (as<reelwarden::transfer::event::FileStarted>(event)) cancel = true;
    });
    Controller c;
    c.controller.set_upload_queue(cloud.queue);
    c.controller.prepare_run(run.request);
    EXPECT_EQ(column(c.window, 1), QStringList(3, "After the transfer"));
    EXPECT_EQ(c.window.cloud_cards().rows()[0].summary, "Uploaded from Primary after the transfer.");
    for (const auto& event : run.events) c.controller.apply_event(event);
    c.controller.on_transfer_finished(run.request, run.summary);
    EXPECT_EQ(column(c.window, 1), (QStringList{"Not uploaded", "Not uploaded", "Not uploaded · not on Primary"}));
    ASSERT_EQ(c.controller.cloud_targets()[0].files.size(), 2u);
    EXPECT_EQ(c.controller.cloud_targets()[0].files[0].path, run.request.plan.primary[0].dest_path);
}

}  // namespace
}  // namespace reelwarden::ui::transfer
