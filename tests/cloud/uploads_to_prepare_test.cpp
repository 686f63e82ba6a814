/*
 * Checks that uploads waiting to be prepared survive a save and a restore, and that a record which
 * cannot be read is reported. The list goes out to a JSON file in a temporary directory and is
 * read back with a queue at hand. The result comes back as a list, while trouble with the file
 * shows up in the queue's set-aside files, so the tests look at both.
 */
#include "cloud/uploads_to_prepare.h"

#include <gtest/gtest.h>

#include "support/test_support.h"

namespace reelwarden::cloud {
namespace {

std::shared_ptr<UploadQueue> empty_queue() {
    return std::make_shared<UploadQueue>(
        std::nullopt, std::vector<settings::CloudAccount>{},
        [](const std::string&) -> std::expected<std::string, std::string> { return "s"; }, RestoredQueue{});
}

// What a quit leaves unqueued comes back as it was, names that are not UTF-8 included.
TEST(UploadsToPrepare, TheUploadsLeftUnqueuedOutliveARestart) {
    testing::TempDir dir;
    // A lone \xe9 byte is not valid UTF-8, so the paths and the source name must pass through JSON
    // without being replaced. The checksum is larger than a signed 64-bit integer can hold and
    // than a double can hold exactly. The second copy has no sidecar and the second transfer no
    // copies, which covers the fields left at their defaults.
    const std::vector<UploadsToPrepare> list{{.batch = 7,
                                              .accounts = {"a", "b"},
                                              .primary = "/mnt/share/Primary",
                                              .copies = {{.path = "/mnt/share/Primary/caf\xe9.JPG",
                                                          .checksum = 0xfedcba9876543210ULL,
                                                          .sidecar = "/mnt/share/Primary/caf\xe9.xmp"},
                                                         {.path = "/mnt/share/Primary/b.ARW", .already_there = true}},
                                              .source_name = "Card \xe9",
                                              .log_folder = std::filesystem::path("/logs/d\xe9"),
                                              .upload_log = true},
                                             {.batch = 8, .accounts = {"a"}, .primary = "/p", .source_name = "B"}};
    save_uploads_to_prepare(dir / "uploads-to-prepare.json", list);
    auto queue = empty_queue();
    EXPECT_EQ(restore_uploads_to_prepare(dir / "uploads-to-prepare.json", *queue), list);
    EXPECT_TRUE(queue->set_aside_files().empty());
}

// A file that cannot be read is set aside and named, never taken as none to prepare; a missing one is none.
TEST(UploadsToPrepare, AnUnreadableFileIsSetAsideAndNamed) {
    struct Case {
        const char* text;
        const char* reason;
    };
    // The last text repeats a key, which is refused instead of letting the later value win. A copy
    // without a sidecar is valid in the round trip above, so the second text is refused for the
    // missing key.
    for (const Case& c : {
             Case{R"([{"batch": 3, "accounts": ["a"], "copies": [], "source_name": "A", "upload_log": false}])",
                  "a transfer without its primary"},
             Case{R"([{"batch": 3, "accounts": ["a"], "primary": "/p", "source_name": "A", "upload_log": false,
                       "copies": [{"path": "/p/a.JPG", "already_there": false}]}])",
                  "a copy without its sidecar"},
             Case{R"([{"batch": -3, "accounts": ["a"], "primary": "/p", "copies": [], "source_name": "A",
                       "upload_log": false}])",
                  "a transfer whose batch, accounts, copies or log cannot be read"},
             Case{R"([{"batch": 3, "batch": 4}])", "duplicate field `batch`"},
         }) {
        SCOPED_TRACE(c.text);
        testing::TempDir dir;
        // A fresh queue for each case keeps the count below at one.
        auto queue = empty_queue();
        // The missing file goes through the same queue first, so the count of one also proves that
        // it was not reported.
        EXPECT_TRUE(restore_uploads_to_prepare(dir / "none.json", *queue).empty());
        testing::write_file(dir / "uploads-to-prepare.json", c.text);
        EXPECT_TRUE(restore_uploads_to_prepare(dir / "uploads-to-prepare.json", *queue).empty());
        // The list is empty for a missing and for a broken file alike; only this entry tells them
        // apart. It is an ASSERT because the next lines index into it.
        ASSERT_EQ(queue->set_aside_files().size(), 1u);
        EXPECT_EQ(queue->set_aside_files()[0].reason, c.reason);
        EXPECT_EQ(queue->set_aside_files()[0].what, "record of uploads still to be queued");
        EXPECT_EQ(testing::read_file(dir / "uploads-to-prepare.json.bak"), c.text);
    }
}

}  // namespace
}  // namespace reelwarden::cloud
