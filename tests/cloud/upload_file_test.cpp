#include "cloud/upload_file.h"

#include <gtest/gtest.h>

#include "support/test_support.h"

namespace reelwarden::cloud {
namespace {

Job full_job() {
    return Job{.id = 3,
               .account = "acc",
               .path = "/media/Day 1/Ä001.mov",
               .key = "prod/Day 1/Ä001.mov",
               .size = 40'000'000,
               .mtime_ms = -1500,
               .xxh64 = "0123456789abcdef",
               .upload_id = "up\"1",
               .part_size = 8'388'608,
               .parts = {{1, "\"etag-1\""}, {2, "\"etag-2\""}},
               .error = "HTTP 403",
               .check_first = true,
               .keep_existing = false,
               .batch = 2,
               .held = false};
}

TEST(UploadFile, EmptyQueueIsTwoCharacters) { EXPECT_EQ(serialize_jobs({}), "[]"); }

TEST(UploadFile, WritesTheDocumentedLayout) {
    Job job = full_job();
    job.parts = {{1, "\"e\""}};
    job.upload_id.reset();
    const std::string expected = R"([
  {
    "id": 3,
    "account": "acc",
    "path": "/media/Day 1/Ä001.mov",
    "key": "prod/Day 1/Ä001.mov",
    "size": 40000000,
    "mtime_ms": -1500,
    "xxh64": "0123456789abcdef",
    "upload_id": null,
    "part_size": 8388608,
    "parts": [
      [
        1,
        "\"e\""
      ]
    ],
    "error": "HTTP 403",
    "check_first": true,
    "keep_existing": false,
    "batch": 2
  }
])";
    EXPECT_EQ(serialize_jobs({job}), expected);
}

TEST(UploadFile, RoundTripsEveryField) {
    const std::vector<Job> jobs = {
        full_job(), Job{.id = 7, .account = "b", .path = "x", .key = "k", .completed = true},
        Job{.id = 8, .key = "Transfer logs/a.csv", .copy_path = "%2Fl%2Fa.csv", .replaces = {"00000000000000aa"}}};
    const auto text = serialize_jobs(jobs);
    ASSERT_TRUE(text);
    EXPECT_EQ(parse_jobs(*text), jobs);
}

// A pending abort is a job record with "abort" set, after the jobs, "cancelled" when the user cancelled the
// file and "unsettled" while its row waits for the bucket's word; it comes back apart from them, also from a
// restart, where it is to be sent again at once. Its job's id is given to no new job.
TEST(UploadFile, KeepsPendingAbortsApartFromTheJobs) {
    const Job job{.id = 7, .account = "b", .path = "x", .key = "k"};
    const StoredAbort left{Job{.id = 30, .account = "b", .path = "y", .key = "k2", .upload_id = "u2"}};
    const StoredAbort cancelled{full_job(), true};
    const StoredAbort unsettled{Job{.id = 31, .account = "b", .path = "z", .key = "k3", .sent = true}, true, true};
    const auto text = serialize_jobs({job}, {left, cancelled, unsettled});
    ASSERT_TRUE(text);
    EXPECT_NE(text->find("\"batch\": 2,\n    \"cancelled\": true,\n    \"abort\": true\n  }"), std::string::npos)
        << *text;
    EXPECT_TRUE(text->ends_with("\"cancelled\": true,\n    \"unsettled\": true,\n    \"abort\": true\n  }\n]"))
        << *text;
    EXPECT_EQ(text->find("\"cancelled\": false"), std::string::npos) << *text;
    EXPECT_EQ(text->find("\"unsettled\": false"), std::string::npos) << *text;
    const auto records = parse_queue(*text);
    ASSERT_TRUE(records) << records.error();
    EXPECT_EQ(records->jobs, std::vector{job});
    EXPECT_EQ(records->aborts, (std::vector{left, cancelled, unsettled}));
    EXPECT_EQ(parse_jobs(*text), std::vector{job});
    EXPECT_FALSE(parse_queue(R"([{"id": 1, "abort": 1}])")) << "the flag is a boolean";
    EXPECT_FALSE(parse_queue(R"([{"id": 1, "cancelled": "yes", "abort": true}])")) << "so is this one";
    EXPECT_FALSE(parse_queue(R"([{"id": 1, "unsettled": 1, "abort": true}])")) << "and this one";

    testing::TempDir dir;
    testing::write_file(dir / "uploads.json", *text);
    const RestoredQueue restored = restore_queue_file(dir / "uploads.json");
    EXPECT_EQ(restored.aborts, (std::vector{left, cancelled, unsettled}));
    EXPECT_EQ(restored.jobs.size(), 1u);
    EXPECT_EQ(restored.next_id, 32u);
}

TEST(UploadFile, ReadsSparseObjectsAndFieldLists) {
    const auto jobs = parse_jobs(R"([{"id": 5, "future": {"a": [1, 2]}}, [9, "acc", "/p", "k", 10]])");
    ASSERT_TRUE(jobs) << jobs.error();
    ASSERT_EQ(jobs->size(), 2u);
    EXPECT_EQ((*jobs)[0], Job{.id = 5});
    EXPECT_EQ((*jobs)[1], (Job{.id = 9, .account = "acc", .path = "/p", .key = "k", .size = 10}));
}

TEST(UploadFile, RefusesInvalidFilesWhole) {
    for (const std::string_view text :
         {R"([{"id": 1, "size": 2, "size": 3}])", R"([{"size": null}])", R"([{"size": -1}])", R"([{"id": 1},])",
          R"([{"id": 1}] x)", R"([{"size": 1.5}])", R"([{"parts": [[4294967296, "e"]]}])", R"([{"parts": [[1]]}])",
          R"([{"mtime_ms": 9223372036854775808}])", R"({"id": 1})", R"([{"xxh64": 5}])", "", R"([{"check_first": 1}])",
          R"([{"id": 1, "future": {"a": 1, "a": 1}}])", "\xEF\xBB\xBF[{\"id\": 1}]",
          R"([{"id": 1, "future": 1e999}])"}) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(parse_jobs(text));
    }
    EXPECT_EQ(parse_jobs(R"([{"id": 1, "size": 2, "size": 3}])").error(), "duplicate field `size`");
}

TEST(UploadFile, RestoresHeldJobsWithoutErrorsAndNextNumbers) {
    testing::TempDir dir;
    Job first = full_job();
    Job second{.id = 7, .account = "b", .batch = 0};
    save_queue_file(dir / "config/uploads.json", {first, second});
    const RestoredQueue restored = restore_queue_file(dir / "config/uploads.json");
    ASSERT_EQ(restored.jobs.size(), 2u);
    first.error.reset();
    first.held = true;
    second.held = true;
    EXPECT_EQ(restored.jobs[0], first);
    EXPECT_EQ(restored.jobs[1], second);
    EXPECT_EQ(restored.next_id, 8u);
    EXPECT_EQ(restored.next_batch, 3u);
    EXPECT_FALSE(std::filesystem::exists(dir / "config/uploads.json.tmp"));

    testing::write_file(dir / "one.json", R"([{"id": 5}])");
    const RestoredQueue one = restore_queue_file(dir / "one.json");
    EXPECT_EQ(one.next_id, 6u);
    EXPECT_EQ(one.next_batch, 1u);
    EXPECT_EQ(restore_queue_file(dir / "missing.json").next_id, 1u);
}

// A queue file that cannot be read is set aside, never overwritten by the next save.
TEST(UploadFile, KeepsACorruptFileAsBackup) {
    testing::TempDir dir;
    const auto file = dir / "uploads.json";
    const std::string corrupt = R"([{"id": 1, "path": "/pending.mov"},)";
    testing::write_file(file, corrupt);
    testing::write_file(dir / "uploads.json.bak", "older backup");
    const RestoredQueue restored = restore_queue_file(file);
    EXPECT_TRUE(restored.jobs.empty());
    EXPECT_TRUE(restored.may_save);
    EXPECT_FALSE(std::filesystem::exists(file));
    EXPECT_EQ(testing::read_file(dir / "uploads.json.bak"), "older backup");
    EXPECT_EQ(testing::read_file(dir / "uploads.json.bak.2"), corrupt);
    save_queue_file(file, {});
    EXPECT_EQ(testing::read_file(file), "[]");
    EXPECT_EQ(testing::read_file(dir / "uploads.json.bak.2"), corrupt);
}

TEST(UploadFile, ASaveThatFailsKeepsTheEarlierFile) {
    testing::TempDir dir;
    const auto file = dir / "uploads.json";
    save_queue_file(file, {Job{.id = 1}});
    const std::string before = testing::read_file(file);
    save_queue_file(file, {Job{.id = 2, .error = "bad\xff text"}});
    EXPECT_EQ(testing::read_file(file), before);
    EXPECT_EQ(serialize_jobs({Job{.error = "bad\xff"}}).error(), "a text contains invalid UTF-8 characters");
}

// Any name is saved so that it reads back to its bytes: UTF-8 paths as they always were, others in the escaped
// form every file of the cloud backup writes. The files of earlier versions, escaped text marked by
// "path_escaped", still read back to the same bytes.
TEST(UploadFile, StoresEveryPathSoItReadsBackToItsBytes) {
    testing::TempDir dir;
    const auto file = dir / "uploads.json";
    const std::vector<Job> jobs = {Job{.id = 1, .path = "/media/Day 1/Ä001.mov"},
                                   Job{.id = 2, .path = "/media/DCIM/IMG\xe9.JPG", .key = "DCIM/IMG%E9.JPG"},
                                   Job{.id = 3, .path = "/media/DCIM/IMG\xe8.JPG", .key = "DCIM/IMG%E8.JPG"},
                                   Job{.id = 4,
                                       .path = "/media/Bad\xff"
                                               "dir/100%.jpg"},
                                   Job{.id = 5, .path = "/media/IMG%E9.JPG"}};
    save_queue_file(file, jobs, {{Job{.id = 6, .path = "/media/\xe9t\xe9.mov", .upload_id = "u"}}});
    const std::string text = testing::read_file(file);
    EXPECT_NE(text.find("\"path\": \"/media/Day 1/Ä001.mov\",\n    \"key\""), std::string::npos) << text;
    EXPECT_NE(text.find("\"path\": {\n      \"escaped\": \"/media/Bad%FFdir/100%25.jpg\"\n    }"), std::string::npos)
        << text;
    EXPECT_NE(text.find("\"path\": \"/media/IMG%E9.JPG\",\n    \"key\""), std::string::npos) << text;
    EXPECT_EQ(text.find("path_escaped"), std::string::npos) << text;

    const RestoredQueue restored = restore_queue_file(file);
    ASSERT_EQ(restored.jobs.size(), jobs.size());
    for (std::size_t i = 0; i < jobs.size(); ++i) EXPECT_EQ(restored.jobs[i].path, jobs[i].path) << i;
    ASSERT_EQ(restored.aborts.size(), 1u);
    EXPECT_EQ(restored.aborts[0].job.path, "/media/\xe9t\xe9.mov");

    const auto earlier = parse_jobs(R"([{"id": 2, "path": "/media/DCIM/IMG%E9.JPG", "path_escaped": true},
                                         {"id": 5, "path": "/media/IMG%E9.JPG"}])");
    ASSERT_TRUE(earlier) << earlier.error();
    ASSERT_EQ(earlier->size(), 2u);
    EXPECT_EQ((*earlier)[0].path, jobs[1].path);
    EXPECT_EQ((*earlier)[1].path, jobs[4].path);

    EXPECT_FALSE(parse_jobs(R"([{"path": "/media/100%", "path_escaped": true}])")) << "not in the escaped form";
    EXPECT_FALSE(parse_jobs(R"([{"path": "/a", "path_escaped": 1}])")) << "the mark is a boolean";
    EXPECT_FALSE(parse_jobs(R"([{"path": {"escaped": "/media/100%"}}])")) << "not in the escaped form";
    EXPECT_FALSE(parse_jobs(R"([{"path": {"escape": "/media/a"}}])")) << "no escaped text";
}

}  // namespace
}  // namespace reelwarden::cloud
