/*
 * Runs whole transfers of three small clips to two destinations with a real ExifTool pool and
 * checks which XMP sidecars come out of it. The fixture builds card, plan and options; a test then
 * changes template, shifted times or already-there flags before it calls the run, because the run
 * reads them as they stand at that moment. Results are judged from three sides: the tags read back
 * from the sidecars, the bytes of the media files, and the reports and sidecar lists in the
 * summary. The last test feeds results by hand into a run state instead, to stop between two
 * files.
 */
#include "transfer/metadata_stage.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "support/engine_fixture.h"
#include "support/real_exiftool.h"
#include "transfer/run_transfer.h"

using namespace reelwarden;
using namespace reelwarden::transfer;
using nlohmann::json;
namespace fs = std::filesystem;
namespace rt = reelwarden::testing;

namespace {

// Tests change `plan` and `options` in place, and both stay as they are after a run, so a second
// run in the same test starts from the flags and files the first one left.
class MetadataStage : public rt::RealExifTool {
protected:
    void SetUp() override {
        RealExifTool::SetUp();
        // A skip or fatal failure in the base SetUp only returns from that function, so without
        // this check the setup would go on with a pool that may not be there.
        if (IsSkipped() || HasFatalFailure()) return;
        files = {rt::make_source_file(card / "A001.MOV", 5000, base::MediaKind::Video, 1),
                 rt::make_source_file(card / "A002.MOV", 7000, base::MediaKind::Video, 2),
                 rt::make_source_file(card / "A003.MOV", 3000, base::MediaKind::Video, 3)};
        plan = rt::plan_for(files, dir / "primary", dir / "backup");
        options = rt::options_for(card, settings::Verification::Transfer);
        options.exiftool = pool;
    }

    // The events are drained only after the transfer has returned, so `all_events` holds those of
    // the latest run alone. The default `cancel` is a temporary that lives until the call ends,
    // which is long enough because the run is over by then.
    TransferSummary run(const std::atomic<bool>& cancel = false) {
        auto [sender, events] = base::make_channel<TransferEvent>();
        TransferSummary summary = *run_transfer(plan, options, cancel, std::move(sender));
        all_events = rt::drain(events);
        return summary;
    }

    // The sidecar takes the stem and drops the clip's extension: "primary" and "A001" give
    // primary/2023/A001.xmp, next to A001.MOV.
    fs::path sidecar(const char* destination, const char* stem) {
        return dir / destination / "2023" / (std::string(stem) + ".xmp");
    }

    fs::path card = dir / "card";
    std::vector<plan::ScannedFile> files;
    plan::TransferPlan plan;
    TransferOptions options;
    std::vector<TransferEvent> all_events;
};

// The year differs from the 2023 folder the copies land in, and the one-digit month, hour, minute
// and second show that the written date is padded: 2024:05:17 09:05:03.
const platform::LocalDateTime shifted_time{.year = 2024, .month = 5, .day = 17, .hour = 9, .minute = 5, .second = 3};

}  // namespace

TEST_F(MetadataStage, TemplateAndShiftedDatesLandInTheCopiesSidecarsOnly) {
    options.metadata_template = std::map<std::string, std::string>{{"creator", "Doe, Jane"},
                                                                   {"copyright", "(c) North"}};
    // Shifted times are keyed by the source path, so this one entry reaches the sidecars of A002
    // at both destinations.
    plan.shifted_times[files[1].path] = shifted_time;
    // Read before the run, so that a change to a source shows up too; reading afterwards would
    // compare a changed source with itself.
    std::vector<std::string> sources;
    for (const plan::ScannedFile& file : files) sources.push_back(rt::read_file(file.path));

    const TransferSummary summary = run();
    EXPECT_TRUE(summary.reports.empty());
    for (const char* destination : {"primary", "backup"}) {
        SCOPED_TRACE(destination);
        EXPECT_EQ(rt::xmp_tags_of(dir, sidecar(destination, "A001")),
                  (json{{"Creator", "Doe, Jane"}, {"Rights", "(c) North"}}));
        // A shifted time goes into two tags, and the template's tags stay beside it in the same
        // sidecar, so the second write must not replace the first.
        EXPECT_EQ(rt::xmp_tags_of(dir, sidecar(destination, "A002")), (json{{"Creator", "Doe, Jane"},
                                                                            {"Rights", "(c) North"},
                                                                            {"DateTimeOriginal", "2024:05:17 09:05:03"},
                                                                            {"DateCreated", "2024:05:17 09:05:03"}}));
        for (std::size_t i = 0; i < files.size(); ++i)
            EXPECT_EQ(rt::read_file(dir / destination / "2023" / files[i].path.filename()), sources[i]);
    }
    for (std::size_t i = 0; i < files.size(); ++i) EXPECT_EQ(rt::read_file(files[i].path), sources[i]);
    EXPECT_FALSE(fs::exists(card / "A001.xmp"));
}

TEST_F(MetadataStage, NothingToWriteMakesNoCommand) {
    // The command counter shows that ExifTool was not even asked; a missing sidecar alone would
    // also fit a command that failed.
    const auto before = pool->last_command_number();
    run();
    EXPECT_EQ(pool->last_command_number(), before);
    EXPECT_FALSE(fs::exists(sidecar("primary", "A001")));
}

TEST_F(MetadataStage, WithoutAPoolNothingIsWritten) {
    // Without a pool the template is passed over silently: no sidecar and no report.
    options.exiftool = nullptr;
    options.metadata_template = std::map<std::string, std::string>{{"creator", "Doe"}};
    const TransferSummary summary = run();
    EXPECT_TRUE(summary.reports.empty());
    EXPECT_FALSE(fs::exists(sidecar("primary", "A001")));
}

TEST_F(MetadataStage, OnlyFilesThatArrivedGetMetadata) {
    options.metadata_template = std::map<std::string, std::string>{{"creator", "Doe"}};
    // The flag belongs to one copy, not to the source: A001 is already there on the primary only
    // and A003 on the backup only, so each still gets its sidecar at the other destination.
    plan.primary[0].already_there = true;
    plan.backup[2].already_there = true;
    // The ingest that copied them wrote their sidecars: those stay as they are.
    const std::string earlier = "<x:xmpmeta xmlns:x='adobe:ns:meta/'/>";
    rt::write_file(sidecar("primary", "A001"), earlier);
    rt::write_file(sidecar("backup", "A003"), earlier);
    const TransferSummary summary = run();
    EXPECT_EQ(rt::read_file(sidecar("primary", "A001")), earlier);
    EXPECT_TRUE(fs::exists(sidecar("backup", "A001")));
    EXPECT_TRUE(fs::exists(sidecar("primary", "A003")));
    EXPECT_EQ(rt::read_file(sidecar("backup", "A003")), earlier);
    EXPECT_TRUE(summary.reports.empty());
    // The list names only sidecars written by this run, in plan order, so the earlier A001.xmp is
    // not in it.
    EXPECT_EQ(summary.destinations[0].sidecars,
              (std::vector<fs::path>{sidecar("primary", "A002"), sidecar("primary", "A003")}));
}

// An ingest killed after its copies and before their metadata: the next run, which finds the copies already
// there, writes the sidecars they lack and says so, once per destination. Those it has nothing for stay absent.
TEST_F(MetadataStage, SidecarsThatCopiesAlreadyThereLackAreWrittenAndSaid) {
    options.metadata_template = std::map<std::string, std::string>{{"creator", "Doe"}};
    plan.shifted_times[files[1].path] = shifted_time;
    // A001 and A002 count as already there at both destinations while A003 is copied now. That is
    // why the report below speaks of 2 copies but the summary lists 3 sidecars.
    for (auto* list : {&plan.primary, &plan.backup})
        for (std::size_t i = 0; i < 2; ++i) (*list)[i].already_there = true;
    const TransferSummary summary = run();
    for (const char* destination : {"primary", "backup"}) {
        SCOPED_TRACE(destination);
        EXPECT_EQ(rt::xmp_tags_of(dir, sidecar(destination, "A001")), (json{{"Creator", "Doe"}}));
        EXPECT_EQ(rt::xmp_tags_of(dir, sidecar(destination, "A002"))["DateTimeOriginal"], "2024:05:17 09:05:03");
        EXPECT_TRUE(fs::exists(sidecar(destination, "A003")));
    }
    ASSERT_EQ(summary.reports.size(), 2u);
    for (std::size_t d = 0; d < 2; ++d) {
        EXPECT_EQ(summary.reports[d].severity, Severity::Warning);
        EXPECT_EQ(summary.reports[d].place, ReportPlace::dest(d));
        EXPECT_EQ(summary.reports[d].message, "Sidecars written for 2 copies already there that had none yet.");
        EXPECT_EQ(summary.destinations[d].sidecars.size(), 3u);
    }

    // Without a template only the shifted time has something to write.
    options.metadata_template.reset();
    // Only the backup loses its sidecars; the primary keeps all three, so it lacks nothing and
    // must not report.
    for (const char* stem : {"A001", "A002", "A003"}) fs::remove(sidecar("backup", stem));
    // With A003 marked as well, no copy is new in this run. Of the three missing backup sidecars
    // only A002 has a date to write, hence one report that counts 1 copy.
    plan.primary[2].already_there = plan.backup[2].already_there = true;
    const TransferSummary again = run();
    EXPECT_FALSE(fs::exists(sidecar("backup", "A001")));
    EXPECT_TRUE(fs::exists(sidecar("backup", "A002")));
    ASSERT_EQ(again.reports.size(), 1u);
    EXPECT_EQ(again.reports[0].message, "Sidecars written for 1 copy already there that had none yet.");
}

TEST_F(MetadataStage, FailedWritesAreWarningsAndBothAreTried) {
    options.metadata_template = std::map<std::string, std::string>{{"creator", "Doe"}};
    plan.shifted_times[files[0].path] = shifted_time;
    // The folder blocks this one sidecar, so the failures stay with A001 on the primary while its
    // other sidecars and the backup are written as usual.
    fs::create_directories(sidecar("primary", "A001"));  // a folder where the sidecar should go
    const TransferSummary summary = run();
    // Template and date are written separately: the first failure does not keep the second from
    // being tried, and each gives its own report, template first.
    ASSERT_EQ(summary.reports.size(), 2u);
    EXPECT_EQ(summary.reports[0].severity, Severity::Warning);
    EXPECT_EQ(summary.reports[0].place, ReportPlace::dest(0));
    EXPECT_EQ(summary.reports[0].file, "A001.xmp");
    EXPECT_TRUE(summary.reports[0].message.starts_with("Metadata template not written ("))
        << summary.reports[0].message;
    EXPECT_TRUE(summary.reports[1].message.starts_with("Shifted capture date not written ("))
        << summary.reports[1].message;
    ASSERT_EQ(summary.destinations[0].warnings.size(), 2u);
    EXPECT_EQ(summary.destinations[0].warnings[0].path, sidecar("primary", "A001"));
    // A failed sidecar is a warning only; the clip still counts as copied.
    EXPECT_EQ(summary.destinations[0].copied, 3u);
    EXPECT_EQ(rt::xmp_tags_of(dir, sidecar("backup", "A001"))["DateTimeOriginal"], "2024:05:17 09:05:03");
    EXPECT_EQ(rt::xmp_tags_of(dir, sidecar("primary", "A002")), (json{{"Creator", "Doe"}}));
}

TEST_F(MetadataStage, SidecarsOfTheFilesThatArrivedBeforeAStop) {
    using Kind = DestinationResult::Kind;
    // The backup's sidecar for the first file now serves the second as well, so it must be listed
    // once, with the date that the second file brings.
    plan.backup[1].sidecar_path = plan.backup[0].sidecar_path;  // two files sharing one sidecar
    plan.shifted_times[files[1].path] = shifted_time;
    auto [sender, events] = base::make_channel<TransferEvent>();
    TransferRun stopped(plan, options, std::move(sender));
    // The first argument is the file and the list holds one result per destination, so the first
    // file arrived at both.
    stopped.record_results(0, ResultList{{Kind::Done, {}}, {Kind::Done, {}}});
    // The second file failed on the primary, so its sidecar there is left out, but it arrived on
    // the backup and adds its shifted time to the shared one.
    stopped.record_results(1, ResultList{{Kind::Failed, "disk error"}, {Kind::Done, {}}});
    // The third file was never reached.
    EXPECT_EQ(arrived_sidecars(stopped), (std::vector<SidecarDates>{{{sidecar("primary", "A001"), std::nullopt}},
                                                                    {{sidecar("backup", "A001"), shifted_time}}}));
}
