#include "xmp/writer.h"

#include <gtest/gtest.h>

#include <future>
#include <mutex>
#include <nlohmann/json.hpp>

#include "support/read_back.h"

using namespace reelwarden;
using namespace reelwarden::xmp;
namespace rt = reelwarden::testing;
using nlohmann::json;

namespace {

using rt::exiftool_read_back;

// Outcomes in the order the writer reported them.
struct Outcomes {
    std::mutex lock;
    std::vector<std::string> seen;
    WriteDone record(std::string name) {
        return [this, name = std::move(name)](const WriteOutcome& outcome) {
            std::lock_guard guard(lock);
            seen.push_back(name + (outcome ? ": ok" : ": " + outcome.error()));
        };
    }
};

class XmpWriterTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!rt::have_program("exiftool")) GTEST_SKIP() << "needs exiftool";
    }
    void start_pool() {
        auto started = ExifToolPool::start({"exiftool"});
        ASSERT_TRUE(started) << describe(started.error());
        cell->set(*started);
    }
    rt::TempDir dir;
    std::shared_ptr<ExifToolCell> cell = std::make_shared<ExifToolCell>();
};

}  // namespace

TEST_F(XmpWriterTest, WritesInOrderAndFlushWaitsForThem) {
    start_pool();
    XmpWriter writer = start_xmp_writer(cell);
    Outcomes outcomes;
    const auto sidecar = dir / "A001.xmp";
    writer.send({sidecar, {{"XMP-xmp:Rating", "3"}}, outcomes.record("rating")});
    writer.send({sidecar, {{"XMP-dc:Subject", "Alps"}, {"XMP-dc:Subject", "Snow"}}, outcomes.record("keywords")});
    writer.send({sidecar, {{"XMP-dc:Title", "first"}}, nullptr});
    writer.send({sidecar, {{"XMP-dc:Title", "second"}}, outcomes.record("title")});
    writer.flush();
    EXPECT_EQ(outcomes.seen, (std::vector<std::string>{"rating: ok", "keywords: ok", "title: ok"}));
    const json tags = exiftool_read_back(sidecar, "-Rating -Subject -Title");
    EXPECT_EQ(tags.value("Rating", json()), json(3));
    EXPECT_EQ(tags.value("Subject", json()), json({"Alps", "Snow"}));
    EXPECT_EQ(tags.value("Title", ""), "second");
    writer.flush();  // an empty queue answers at once
}

TEST_F(XmpWriterTest, WriteSentWhileExifToolStartsWaitsForThePool) {
    XmpWriter writer = start_xmp_writer(cell);
    Outcomes outcomes;
    const auto sidecar = dir / "early.xmp";
    ASSERT_TRUE(writer.send({sidecar, {{"XMP-dc:Title", "kept"}}, outcomes.record("early")}));
    auto starting = std::async(std::launch::async, [&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        start_pool();
    });
    writer.flush();
    starting.get();
    EXPECT_EQ(outcomes.seen, (std::vector<std::string>{"early: ok"}));
    EXPECT_EQ(exiftool_read_back(sidecar, "-Title").value("Title", ""), "kept");
}

TEST_F(XmpWriterTest, WithoutExifToolEveryWriteFailsAndTheThreadGoesOn) {
    cell->mark_unavailable();
    XmpWriter writer = start_xmp_writer(cell);
    Outcomes outcomes;
    writer.send({dir / "a.xmp", {{"XMP-dc:Title", "x"}}, outcomes.record("a")});
    writer.send({dir / "b.xmp", {{"XMP-dc:Title", "y"}}, nullptr});
    writer.send({dir / "c.xmp", {{"XMP-dc:Title", "z"}}, outcomes.record("c")});
    writer.flush();
    EXPECT_EQ(outcomes.seen, (std::vector<std::string>{"a: metadata unavailable (exiftool not running)",
                                                       "c: metadata unavailable (exiftool not running)"}));
    EXPECT_FALSE(std::filesystem::exists(dir / "a.xmp"));
}

TEST_F(XmpWriterTest, FailedCommandIsReportedWithExifToolsReason) {
    start_pool();
    XmpWriter writer = start_xmp_writer(cell);
    Outcomes outcomes;
    writer.send({dir / "no-such-folder" / "a.xmp", {{"XMP-dc:Title", "x"}}, outcomes.record("a")});
    writer.flush();
    ASSERT_EQ(outcomes.seen.size(), 1u);
    EXPECT_NE(outcomes.seen[0], "a: ok");
}

TEST(XmpWriterThread, EndsWhenEveryWriterIsGone) {
    auto cell = std::make_shared<ExifToolCell>();
    cell->mark_unavailable();
    auto [sender, receiver] = make_channel<XmpWriterMessage>();
    std::promise<void> ended;
    std::thread thread([&, receiver = std::move(receiver)]() mutable {
        xmp_writer_thread_main(std::move(receiver), cell);
        ended.set_value();
    });
    { XmpWriter writer(std::move(sender)); writer.flush(); }
    EXPECT_EQ(ended.get_future().wait_for(std::chrono::seconds(5)), std::future_status::ready);
    thread.join();
}
