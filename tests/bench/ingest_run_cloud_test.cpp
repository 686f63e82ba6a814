// ingest_run with the cloud options: one run copies a card to disk and backs the copies up to the
// local S3 server, where the aws command line reads them back.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "support/command_output.h"
#include "support/local_s3.h"
#include "support/upload_fixture.h"

namespace reelwarden {
namespace {

using namespace reelwarden::testing;

TEST(IngestRunCloud, BacksTheCopiesUpToTheBucket) {
    if (!LocalS3Server::program()) GTEST_SKIP() << "s3rver is not installed (scripts/install-deps puts it in the build folder)";
    if (!have_program("aws") || !have_program("xxhsum")) GTEST_SKIP() << "aws or xxhsum missing";
    LocalS3Server server;
    ASSERT_TRUE(server.running());
    TempDir dir;
    write_file(dir / "card/DCIM/C0001.MP4", varied_bytes(17 * 1024 * 1024, 1));
    write_file(dir / "card/DCIM/IMG_0001.JPG", varied_bytes(5000, 2));
    const std::string command = "INGEST_RUN_CLOUD_SECRET=S3RVER " INGEST_RUN " --source '" + (dir / "card").string() +
                                "' --dest '" + (dir / "dest").string() + "' --cloud-endpoint " + server.endpoint() +
                                " --cloud-bucket bkt --cloud-key-id S3RVER 2>/dev/null";
    const std::string out = capture_output(command);
    const auto summary = nlohmann::json::parse(out, nullptr, false);  // standard output holds only the summary
    ASSERT_FALSE(summary.is_discarded()) << out;
    EXPECT_EQ(summary["cloud"]["files"], 2);
    EXPECT_EQ(summary["cloud"]["failed"], 0);

    for (const auto& entry : std::filesystem::recursive_directory_iterator(dir / "dest")) {
        if (!entry.is_regular_file()) continue;
        const std::string key = entry.path().lexically_relative(dir / "dest").generic_string();
        SCOPED_TRACE(key);
        const auto copy = dir / "downloaded";
        std::filesystem::remove(copy);
        capture_output(server.aws("s3api get-object --bucket bkt --key '" + key + "' '" + copy.string() + "'"));
        ASSERT_TRUE(std::filesystem::exists(copy));
        EXPECT_EQ(capture_output("xxhsum -H1 '" + copy.string() + "'").substr(0, 16),
                  checksum_of(read_file(entry.path())));
    }
}

TEST(IngestRunCloud, RefusesCloudOptionsWithoutTheSecret) {
    TempDir dir;
    const std::string command = "env -u INGEST_RUN_CLOUD_SECRET " INGEST_RUN " --source '" + dir.path().string() +
                                "' --dest '" + (dir / "d").string() +
                                "' --cloud-endpoint http://127.0.0.1:1 --cloud-bucket b --cloud-key-id k 2>&1; echo rc=$?";
    const std::string out = capture_output(command);
    EXPECT_NE(out.find("INGEST_RUN_CLOUD_SECRET"), std::string::npos) << out;
    EXPECT_NE(out.find("rc=2"), std::string::npos) << out;
}

}  // namespace
}  // namespace reelwarden
