/*
 * These tests pin down how a run's events are worded, recorded and sent. Reports and progress both
 * go out through a channel: report_event stores an entry in the summary and sends the same entry,
 * while send_progress updates the totals in its ProgressSink on the call and sends them only when
 * enough time has passed since last_sent. Draining the channel after a call shows what was sent by
 * then.
 */
#include "transfer/transfer_events.h"

#include <gtest/gtest.h>

#include "support/engine_fixture.h"

namespace reelwarden::transfer {
namespace {

TEST(TransferEvents, ReportPlacesAndSeveritiesHaveTheirWords) {
    EXPECT_EQ(debug_form(ReportPlace::source()), "Source");
    EXPECT_EQ(debug_form(ReportPlace::dest(1)), "Dest(1)");
    EXPECT_EQ(severity_word(Severity::Warning), "Warning");
    EXPECT_EQ(severity_word(Severity::Fatal), "Fatal");
}

TEST(TransferEvents, AReportIsKeptAndSent) {
    TransferSummary summary;
    auto [sender, events] = base::make_channel<TransferEvent>();
    report_event(summary, sender, Severity::Fatal, ReportPlace::dest(0), "", "No destination left. Transfer stopped.");
    ASSERT_EQ(summary.reports.size(), 1u);
    const auto& entry = summary.reports[0];
    // Eight characters with a colon at index 2 fit a time of day such as 10:00:00.
    EXPECT_EQ(entry.time.size(), 8u);
    EXPECT_EQ(entry.time[2], ':');
    const auto sent = testing::events_of<event::Report>(testing::drain(events));
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].entry, entry);
}

TEST(TransferEvents, ProgressIsThrottledButTotalsAlwaysMove) {
    auto [sender, events] = base::make_channel<TransferEvent>();
    ProgressSink sink;
    sink.sender = &sender;
    sink.base_done = 1000;
    // The single entry in live is destination 1, so the one-element lists passed to send_progress
    // belong to that destination and destination 0 keeps its 5 bytes.
    sink.live = {1};
    sink.destination_bytes = {5, 7};
    sink.base_destination_bytes = sink.destination_bytes;
    sink.last_sent = std::chrono::steady_clock::now();
    // Both numbers count from the bases: 1000 + 10 = 1010 in all, and 7 + 20 = 27 for destination
    // 1.
    send_progress(sink, 10, {20});
    EXPECT_EQ(sink.bytes_done, 1010u);
    EXPECT_EQ(sink.destination_bytes, (std::vector<std::uint64_t>{5, 27}));
    EXPECT_TRUE(testing::drain(events).empty());
    // Moving last_sent back stands in for waiting, which keeps the test quick and independent of
    // the scheduler.
    sink.last_sent -= std::chrono::milliseconds(150);
    // The bases have not moved, so the new amounts replace the earlier ones instead of adding to
    // them: 1000 + 30 = 1030 and 7 + 40 = 47, not 67.
    send_progress(sink, 30, {40});
    const auto sent = testing::events_of<event::Progress>(testing::drain(events));
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0], (event::Progress{{5, 47}, 1030}));
}

TEST(TransferEvents, OutcomesOfRows) {
    using R = DestinationResult::Kind;
    using O = FileOutcome::Kind;
    // A recorded result outranks already_there, as the NotCopied row shows; already_there decides
    // only when there is no result.
    struct Case {
        std::optional<DestinationResult> result;
        bool already_there;
        bool move;
        FileOutcome expected;
    };
    const Case cases[] = {
        {DestinationResult{R::Done, {}}, false, false, {O::Copied, {}}},
        {DestinationResult{R::Done, {}}, false, true, {O::Moved, {}}},
        {DestinationResult{R::Failed, "full"}, false, false, {O::Failed, "full"}},
        {DestinationResult{R::NotCopied, {}}, true, false, {O::NotCopied, {}}},
        {std::nullopt, true, false, {O::AlreadyThere, {}}},
        {std::nullopt, false, false, {O::NotCopied, {}}},
    };
    for (const Case& c : cases) EXPECT_EQ(file_outcome(c.result, c.already_there, c.move), c.expected);
}

}  // namespace
}  // namespace reelwarden::transfer
