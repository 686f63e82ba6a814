// The ASC MHL history an ingest leaves on each destination, held to what a reader of it checks: every file
// on the drive, sidecars included, listed with its XXH64, and the history verifying; by our own reader and,
// where it is installed, by the reference tool itself. After a plain run, a run with a metadata template and
// a time shift, a run killed before its metadata and logs and its re-run, and a full drive freed and re-run.
#include <gtest/gtest.h>

#include <sys/mount.h>

#include "ingest/run_ingest.h"
#include "support/ascmhl_check.h"
#include "support/ascmhl_tool.h"
#include "support/engine_fixture.h"
#include "support/real_exiftool.h"

namespace reelwarden::ingest {
namespace {

namespace fs = std::filesystem;
namespace rt = reelwarden::testing;
using Kind = transfer::FileOutcome::Kind;

const platform::LocalDateTime shifted{.year = 2024, .month = 5, .day = 17, .hour = 9, .minute = 5, .second = 3};

class IngestHistory : public rt::RealExifTool {
protected:
    void SetUp() override {
        RealExifTool::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        if (!rt::have_program("ffmpeg")) GTEST_SKIP() << "needs ffmpeg";
        // Two JPEGs without a profile of their own, which the copies receive, a raw beside the first (one
        // sidecar for both), a clip and a sound.
        for (const char* name : {"IMG_0001.JPG", "IMG_0002.JPG"}) {
            const fs::path path = card / name;
            files.push_back(rt::make_source_file(path, 0, base::MediaKind::Jpeg, files.size() + 1));
            fs::create_directories(card);
            ASSERT_EQ(std::system(("ffmpeg -loglevel error -y -f lavfi -i testsrc=size=96x64 -frames:v 1 '" +
                                   path.string() + "'")
                                      .c_str()),
                      0);
            files.back().size = fs::file_size(path);
        }
        files.push_back(rt::make_source_file(card / "IMG_0001.CR2", 300'000, base::MediaKind::Raw, 3));
        files.push_back(rt::make_source_file(card / "C0001.MP4", 3 * 1024 * 1024, base::MediaKind::Video, 4));
        files.push_back(rt::make_source_file(card / "ZOOM0001.WAV", 40'000, base::MediaKind::Audio, 5));
    }

    // The run as the program makes it, to `a` and `b`, each file planned already there when its copy is.
    std::shared_ptr<const transfer::TransferSummary> ingest(bool with_metadata, bool with_logs,
                                                            const fs::path& b = {}) {
        transfer::TransferRequest request;
        request.source_root = card;
        request.source_name = "CARD";
        request.destination_names = {"A", "B"};
        request.plan = rt::plan_for(files, dir / "a", b.empty() ? dir / "b" : b);
        for (auto* list : {&request.plan.primary, &request.plan.backup})
            for (auto& entry : *list) entry.already_there = fs::exists(entry.dest_path);
        if (with_metadata) request.plan.shifted_times[files[1].path] = shifted;
        request.source_files = files;
        request.verification = settings::Verification::SourceAndDestination;
        if (with_logs) request.log_format = settings::LogFormat::AscMhl;
        request.embed_profile = color::BuiltinProfile::Srgb;
        std::optional<std::map<std::string, std::string>> fields;
        if (with_metadata) fields = std::map<std::string, std::string>{{"creator", "Doe, Jane"}};
        auto [sender, events] = base::make_channel<transfer::TransferEvent>();
        auto result = run_ingest(std::move(request), std::move(fields), with_metadata ? pool : nullptr,
                                 std::make_shared<std::atomic<bool>>(false), std::move(sender));
        return result.summary;
    }

    // What our reader of the history finds wrong on `root`, or the reference tool when it is set.
    void expect_history_holds(const fs::path& root) {
        SCOPED_TRACE(root.string());
        if (!reference) {
            EXPECT_EQ(rt::ascmhl_history_faults(root), std::vector<std::string>{});
            EXPECT_EQ(rt::ascmhl_unlisted_files(root), std::vector<std::string>{});
            return;
        }
        for (const char* command : {"verify", "diff"}) {
            const auto answer = rt::run_ascmhl(*reference, command, root, dir.path());
            EXPECT_EQ(answer.exit_code, 0) << "ascmhl " << command << ":\n" << answer.output;
        }
    }

    void plain_run();
    void run_with_template_and_time_shift();
    void killed_run_and_rerun();
    void full_drive_freed_and_rerun();

    fs::path card = dir / "card";
    std::vector<plan::ScannedFile> files;
    std::optional<fs::path> reference;  // the reference tool, asked as well where it is set
};

bool copied_everywhere(const transfer::TransferSummary& summary) {
    return std::all_of(summary.rows.begin(), summary.rows.end(),
                       [](const transfer::TransferRow& row) { return row.outcome.kind == Kind::Copied; });
}

void IngestHistory::plain_run() {
    const auto summary = ingest(false, true);
    EXPECT_TRUE(copied_everywhere(*summary));
    EXPECT_TRUE(summary->profiles_embedded);
    EXPECT_TRUE(summary->reports.empty()) << summary->reports[0].message;
    for (const char* root : {"a", "b"}) expect_history_holds(dir / root);
}

void IngestHistory::run_with_template_and_time_shift() {
    const auto summary = ingest(true, true);
    EXPECT_TRUE(copied_everywhere(*summary));
    EXPECT_TRUE(summary->reports.empty()) << summary->reports[0].message;
    for (const char* root : {"a", "b"}) {
        EXPECT_EQ(rt::xmp_tags_of(dir, dir / root / "2023/IMG_0002.xmp")["DateTimeOriginal"], "2024:05:17 09:05:03");
        const auto listed = reports::history_paths(dir / root / "ascmhl");
        for (const char* sidecar : {"2023/IMG_0001.xmp", "2023/IMG_0002.xmp", "2023/C0001.xmp", "2023/ZOOM0001.xmp"})
            EXPECT_TRUE(listed.contains(sidecar)) << sidecar;
        expect_history_holds(dir / root);
    }
}

// A kill after the copies and before their metadata and logs leaves the copies, JPEGs with their profile,
// and nothing else; the re-run finds them there, writes the sidecars and lists everything.
void IngestHistory::killed_run_and_rerun() {
    const auto killed = ingest(false, false);
    ASSERT_TRUE(copied_everywhere(*killed));
    ASSERT_FALSE(fs::exists(dir / "a/ascmhl"));

    const auto rerun = ingest(true, true);
    for (const auto& row : rerun->rows) EXPECT_EQ(row.outcome.kind, Kind::AlreadyThere);
    ASSERT_EQ(rerun->reports.size(), 2u);
    for (const auto& report : rerun->reports) {
        EXPECT_EQ(report.severity, transfer::Severity::Warning);
        EXPECT_EQ(report.message, "Sidecars written for 4 copies already there that had none yet.");
    }
    for (const char* root : {"a", "b"}) {
        EXPECT_EQ(rt::xmp_tags_of(dir, dir / root / "2023/IMG_0001.xmp")["Creator"], "Doe, Jane");
        expect_history_holds(dir / root);
    }
}

// The backup fills up with the clip; freed, the re-run copies the rest there, lists what the full drive got
// (its JPEGs with their profile, its sidecars) and the new copies, and the primary's history stays whole.
void IngestHistory::full_drive_freed_and_rerun() {
    if (!rt::running_as_root()) GTEST_SKIP() << "mounting a small tmpfs needs root";
    rt::TmpfsMount drive(dir / "drive", "2m");
    ASSERT_TRUE(drive.mounted());
    const auto first = ingest(true, true, drive.path());
    ASSERT_EQ(first->destinations[1].state, transfer::DestinationState::Full);
    expect_history_holds(dir / "a");

    ASSERT_EQ(::mount("tmpfs", drive.path().c_str(), "tmpfs", MS_REMOUNT, "size=64m"), 0);
    const auto rerun = ingest(true, true, drive.path());
    EXPECT_EQ(rerun->destinations[1].state, transfer::DestinationState::Live);
    EXPECT_NE(rerun->destinations[1].copied, 0u);
    EXPECT_NE(rerun->destinations[1].skipped, 0u);
    for (const auto& report : rerun->reports) EXPECT_EQ(report.severity, transfer::Severity::Warning) << report.message;
    expect_history_holds(dir / "a");
    expect_history_holds(drive.path());
}

// Our own reader of the histories.
TEST_F(IngestHistory, APlainRun) { plain_run(); }
TEST_F(IngestHistory, ARunWithAMetadataTemplateAndATimeShiftListsItsSidecars) { run_with_template_and_time_shift(); }
TEST_F(IngestHistory, AKilledRunAndItsReRun) { killed_run_and_rerun(); }
TEST_F(IngestHistory, AFullDriveFreedAndReRun) { full_drive_freed_and_rerun(); }

// The reference tool's verify and diff on the same runs.
class IngestHistoryByTheReferenceTool : public IngestHistory {
protected:
    void SetUp() override {
        reference = rt::ascmhl_program();
        if (!reference) GTEST_SKIP() << rt::ascmhl_missing;
        IngestHistory::SetUp();
    }
};
TEST_F(IngestHistoryByTheReferenceTool, APlainRun) { plain_run(); }
TEST_F(IngestHistoryByTheReferenceTool, ARunWithAMetadataTemplateAndATimeShift) { run_with_template_and_time_shift(); }
TEST_F(IngestHistoryByTheReferenceTool, AKilledRunAndItsReRun) { killed_run_and_rerun(); }
TEST_F(IngestHistoryByTheReferenceTool, AFullDriveFreedAndReRun) { full_drive_freed_and_rerun(); }

}  // namespace
}  // namespace reelwarden::ingest
