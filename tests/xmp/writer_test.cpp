/*
 * Tests the thread that carries out sidecar writes in the background. A test puts an ExifToolCell
 * into one of three states (pool set, still empty, marked unavailable), starts the writer on it,
 * sends writes with optional callbacks and calls flush(), after which outcomes and files can be
 * checked. Tests on the fixture use the real exiftool and are skipped without it. The others run
 * with no exiftool or with a fake that logs the commands it receives, so the exact text and order
 * can be compared.
 */
#include "xmp/writer.h"

#include <gtest/gtest.h>

#include <future>
#include <mutex>
#include <nlohmann/json.hpp>

#include "base/utf8_path.h"
#include "support/fake_exiftool.h"
#include "support/read_back.h"

using namespace reelwarden;
using namespace reelwarden::xmp;
namespace rt = reelwarden::testing;
using namespace std::chrono_literals;
using nlohmann::json;

namespace {

using rt::exiftool_read_back;

// Outcomes in the order the writer reported them.
struct Outcomes {
    // Callbacks append under the lock while the writer is at work. Tests read `seen` without it,
    // which is fine only after flush() has returned.
    std::mutex lock;
    std::vector<std::string> seen;
    WriteDone record(std::string name) {
        // The callback keeps a pointer to this object. The tests declare Outcomes after the
        // writer, so it is destroyed first, and flush() is what makes sure that no callback is
        // still to come.
        return [this, name = std::move(name)](const WriteOutcome& outcome) {
            std::lock_guard guard(lock);
            seen.push_back(name + (outcome ? ": ok" : ": " + outcome.error()));
        };
    }
};

class XmpWriterTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Skipping in SetUp also keeps the test body from running.
        if (!rt::have_program("exiftool")) GTEST_SKIP() << "needs exiftool";
    }
    void start_pool() {
        auto started = exiftool::ExifToolPool::start({"exiftool"});
        ASSERT_TRUE(started) << exiftool::describe(started.error());
        cell->set(*started);
    }
    rt::TempDir dir;
    // Shared by the test and the writer, and empty at first, so a pool can be set before or after
    // the writer starts.
    std::shared_ptr<exiftool::ExifToolCell> cell = std::make_shared<exiftool::ExifToolCell>();
};

}  // namespace

TEST_F(XmpWriterTest, WritesInOrderAndFlushWaitsForThem) {
    start_pool();
    XmpWriter writer = start_xmp_writer(cell);
    Outcomes outcomes;
    const auto sidecar = dir / "A001.xmp";
    writer.send({sidecar, {{"XMP-xmp:Rating", "3"}}, outcomes.record("rating")});
    writer.send({sidecar, {{"XMP-dc:Subject", "Alps"}, {"XMP-dc:Subject", "Snow"}}, outcomes.record("keywords")});
    // A write without a callback is still carried out but reports nothing, so four writes give
    // three outcomes.
    writer.send({sidecar, {{"XMP-dc:Title", "first"}}, nullptr});
    // The same tag as the write before: the title ends as "second" only if the order is kept.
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
    // send() accepts the write although there is no pool yet.
    ASSERT_TRUE(writer.send({sidecar, {{"XMP-dc:Title", "kept"}}, outcomes.record("early")}));
    // The delay lets flush() begin while the cell is still empty. It has to wait for the pool and
    // then for the write, instead of returning early or reporting a failure.
    auto starting = std::async(std::launch::async, [&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        start_pool();
    });
    writer.flush();
    starting.get();
    EXPECT_EQ(outcomes.seen, (std::vector<std::string>{"early: ok"}));
    EXPECT_EQ(exiftool_read_back(sidecar, "-Title").value("Title", ""), "kept");
}

TEST(XmpWriterThread, WithoutExifToolEveryWriteFailsAndTheThreadGoesOn) {
    rt::TempDir dir;
    auto cell = std::make_shared<exiftool::ExifToolCell>();
    // Unlike an empty cell, which makes writes wait, this state makes them fail at once.
    cell->mark_unavailable();
    XmpWriter writer = start_xmp_writer(cell);
    Outcomes outcomes;
    writer.send({dir / "a.xmp", {{"XMP-dc:Title", "x"}}, outcomes.record("a")});
    // This write fails without a callback to tell. The outcome for c shows that the thread went on
    // after it.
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
    // The parent folder is missing and exiftool doesn't create it, so the command fails although
    // the pool is working.
    writer.send({dir / "no-such-folder" / "a.xmp", {{"XMP-dc:Title", "x"}}, outcomes.record("a")});
    writer.flush();
    ASSERT_EQ(outcomes.seen.size(), 1u);
    EXPECT_NE(outcomes.seen[0], "a: ok");
}

// The writes reach ExifTool in order through a worker's pipes (on Windows, the Win32 ones), names of more
// than ASCII as UTF-8, and ExifTool's refusal comes back as the outcome.
TEST(XmpWriterThread, WritesReachExifToolInOrderAndItsRefusalComesBack) {
    rt::TempDir dir;
    // With answers set, the fake replies to commands, so outcomes come back just as from the real
    // program.
    auto pool = exiftool::ExifToolPool::start({rt::write_fake_exiftool(dir, rt::FakeExifTool{.answers = true})}, 5s);
    ASSERT_TRUE(pool) << exiftool::describe(pool.error());
    auto cell = std::make_shared<exiftool::ExifToolCell>();
    cell->set(*pool);
    XmpWriter writer = start_xmp_writer(cell);
    Outcomes outcomes;
    // The name has spaces, a dash and an accented letter, to check that it reaches exiftool
    // unchanged as UTF-8.
    const auto sidecar = dir / base::path_from_utf8("take 1 – é.xmp");
    writer.send({sidecar, {{"XMP-xmp:Rating", "3"}}, outcomes.record("rating")});
    writer.send({sidecar, {{"XMP-dc:Title", "Ωmega"}}, outcomes.record("title")});
    writer.send({dir / "no-such-folder" / "a.xmp", {{"XMP-dc:Title", "x"}}, outcomes.record("a")});
    writer.flush();
    ASSERT_EQ(outcomes.seen.size(), 3u);
    EXPECT_EQ(outcomes.seen[0], "rating: ok");
    EXPECT_EQ(outcomes.seen[1], "title: ok");
    // The outcome combines the name given to record(), the "exiftool: " prefix and exiftool's own
    // message.
    EXPECT_TRUE(outcomes.seen[2].starts_with("a: exiftool: ")) << outcomes.seen[2];
    EXPECT_NE(outcomes.seen[2].find("Error creating"), std::string::npos) << outcomes.seen[2];
    EXPECT_TRUE(std::filesystem::exists(sidecar));
    const std::string name = base::utf8_path(sidecar);
    // The log holds one argument per line, and -execute ends a command. All three commands are
    // there, including the refused one, so that error came from exiftool and not from a check
    // before it.
    EXPECT_EQ(rt::read_file(dir / "commands"), "-overwrite_original\n-XMP-xmp:Rating=3\n" + name +
                                                   "\n-execute\n"
                                                   "-overwrite_original\n-XMP-dc:Title=Ωmega\n" +
                                                   name +
                                                   "\n-execute\n"
                                                   "-overwrite_original\n-XMP-dc:Title=x\n" +
                                                   base::utf8_path(dir / "no-such-folder" / "a.xmp") + "\n-execute\n");
}

// A sidecar with the read-only attribute is refused before ExifTool sees it (ExifTool would replace the
// file); the writes after it go on.
TEST(XmpWriterThread, ASidecarWithTheReadOnlyAttributeIsLeftAsItIs) {
    rt::TempDir dir;
    auto pool = exiftool::ExifToolPool::start({rt::write_fake_exiftool(dir, rt::FakeExifTool{.answers = true})}, 5s);
    ASSERT_TRUE(pool) << exiftool::describe(pool.error());
    auto cell = std::make_shared<exiftool::ExifToolCell>();
    cell->set(*pool);
    const auto locked = dir / "locked.xmp";
    const std::string held = "<x:xmpmeta xmlns:x='adobe:ns:meta/'/>";
    rt::write_file(locked, held);
    // All three write permissions have to go: on Windows a file counts as read-only when none of
    // them is left.
    std::filesystem::permissions(locked,
                                 std::filesystem::perms::owner_write | std::filesystem::perms::group_write |
                                     std::filesystem::perms::others_write,
                                 std::filesystem::perm_options::remove);
    XmpWriter writer = start_xmp_writer(cell);
    Outcomes outcomes;
    writer.send({locked, {{"XMP-xmp:Rating", "5"}}, outcomes.record("locked")});
    // Sent after the refused write, to show that one refusal doesn't stop the queue.
    writer.send({dir / "open.xmp", {{"XMP-xmp:Rating", "5"}}, outcomes.record("open")});
    writer.flush();
    EXPECT_EQ(outcomes.seen,
              (std::vector<std::string>{"locked: read-only: this sidecar can't be written", "open: ok"}));
    EXPECT_EQ(rt::read_file(locked), held);
    // The log contains the command for open.xmp alone, so the locked file was turned away before
    // exiftool was asked.
    EXPECT_EQ(rt::read_file(dir / "commands"),
              "-overwrite_original\n-XMP-xmp:Rating=5\n" + base::utf8_path(dir / "open.xmp") + "\n-execute\n");
}

TEST(XmpWriterThread, EndsWhenEveryWriterIsGone) {
    auto cell = std::make_shared<exiftool::ExifToolCell>();
    cell->mark_unavailable();
    // The channel is made by hand here so that the test owns the thread and can see its main
    // function return.
    auto [sender, receiver] = base::make_channel<XmpWriterMessage>();
    std::promise<void> ended;
    // The lambda is mutable because the receiver is moved out of its capture into the thread's
    // main function. The promise is fulfilled only after that function has returned.
    std::thread thread([&, receiver = std::move(receiver)]() mutable {
        xmp_writer_thread_main(std::move(receiver), cell);
        ended.set_value();
    });
    {
        // The writer takes over the one sender. Leaving this block destroys it and closes the
        // channel, which is the signal for the thread to end; flush() first shows that the thread
        // was running.
        XmpWriter writer(std::move(sender));
        writer.flush();
    }
    EXPECT_EQ(ended.get_future().wait_for(std::chrono::seconds(5)), std::future_status::ready);
    thread.join();
}
