// ingest_run with the cloud options: one run copies a card to disk and backs the copies up to the
// local S3 server, where the aws command line reads them back.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sys/socket.h>
#include <netinet/in.h>
#include <fcntl.h>
#include <sys/stat.h>

#include "ingest_run_cloud.h"
#include "support/command_output.h"
#include "support/local_s3.h"
#include "support/stub_bucket.h"
#include "support/upload_fixture.h"

namespace reelwarden {
namespace {

using namespace reelwarden::testing;

TEST(IngestRunCloud, BacksTheCopiesUpToTheBucket) {
    // The server and the tools are optional on a machine, so their absence skips the test instead
    // of failing it.
    if (!LocalS3Server::program())
        GTEST_SKIP() << "s3rver is not installed (scripts/install-deps puts it in the build folder)";
    if (!have_program("aws") || !have_program("xxhsum")) GTEST_SKIP() << "aws or xxhsum missing";
    LocalS3Server server;
    ASSERT_TRUE(server.running());
    TempDir dir;
    write_file(dir / "card/DCIM/C0001.MP4", varied_bytes(17 * 1024 * 1024, 1));
    write_file(dir / "card/DCIM/IMG_0001.JPG", varied_bytes(5000, 2));
    // These two names would share one key if the bad byte were written as "%E9" and a real "%"
    // left alone. One object would then replace the other.
    write_file(dir / "card/DCIM/caf\xe9.JPG", varied_bytes(5000, 3));  // Latin-1
    write_file(dir / "card/DCIM/caf%E9.JPG", varied_bytes(5000, 4));   // a real "%"
    // INGEST_RUN is a string literal joined in at compile time. The secret goes in as an
    // environment variable, and standard error is dropped so that it cannot mix with the JSON.
    const std::string command = "INGEST_RUN_CLOUD_SECRET=S3RVER " INGEST_RUN " --source '" + (dir / "card").string() +
                                "' --dest '" + (dir / "dest").string() + "' --cloud-endpoint " + server.endpoint() +
                                " --cloud-bucket bkt --cloud-key-id S3RVER 2>/dev/null";
    const std::string out = capture_output(command);
    // With false as its last argument, parse returns a discarded value on bad JSON instead of
    // throwing, so the check below can print the output.
    const auto summary = nlohmann::json::parse(out, nullptr, false);  // standard output holds only the summary
    ASSERT_FALSE(summary.is_discarded()) << out;
    EXPECT_EQ(summary["cloud"]["files"], 4);
    EXPECT_EQ(summary["cloud"]["failed"], 0);

    // Walks what the run really wrote, so the test need not know how the copies are arranged below
    // the destination.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dir / "dest")) {
        if (!entry.is_regular_file()) continue;
        // The key is the path below the destination with "/" between its parts.
        std::string key = entry.path().lexically_relative(dir / "dest").generic_string();
        // Keyed as the window keys them: each name escaped once, by one rule.
        const std::string name = entry.path().filename().string();
        // Replaces just the name at the end of the key: the Latin-1 name becomes "caf%E9.JPG", and
        // the one with a real "%" becomes "caf%25E9.JPG".
        if (name == "caf\xe9.JPG" || name == "caf%E9.JPG")
            key.replace(key.size() - name.size(), name.size(), name == "caf%E9.JPG" ? "caf%25E9.JPG" : "caf%E9.JPG");
        SCOPED_TRACE(key);
        const auto copy = dir / "downloaded";
        // Removes the previous download, so that finding the file afterwards proves this object
        // was fetched.
        std::filesystem::remove(copy);
        capture_output(server.aws("s3api get-object --bucket bkt --key '" + key + "' '" + copy.string() + "'"));
        ASSERT_TRUE(std::filesystem::exists(copy));
        // xxhsum -H1 prints an XXH64 as 16 hex digits before the file name, so the first 16
        // characters are the checksum.
        EXPECT_EQ(capture_output("xxhsum -H1 '" + copy.string() + "'").substr(0, 16),
                  checksum_of(read_file(entry.path())));
    }
}

TEST(IngestRunCloud, RefusesCloudOptionsWithoutTheSecret) {
    TempDir dir;
    // env -u removes the variable even if the caller has it set. The message comes on standard
    // error, hence 2>&1, and the echo adds the exit status to the captured text.
    const std::string command =
        "env -u INGEST_RUN_CLOUD_SECRET " INGEST_RUN " --source '" + dir.path().string() + "' --dest '" +
        (dir / "d").string() +
        "' --cloud-endpoint http://127.0.0.1:1 --cloud-bucket b --cloud-key-id k 2>&1; echo rc=$?";
    const std::string out = capture_output(command);
    EXPECT_NE(out.find("INGEST_RUN_CLOUD_SECRET"), std::string::npos) << out;
    EXPECT_NE(out.find("rc=2"), std::string::npos) << out;
}

// A port of 127.0.0.1 that nothing listens on: taken from the system, then let go.
int closed_port() {
    const int listener = socket(AF_INET, SOCK_STREAM, 0);
    // Zeroed, so the port is 0, which asks the system to choose a free one.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t length = sizeof address;
    // Overwrites the address with the one really bound, which is where the chosen port is read
    // from. The socket never listens.
    getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length);
    close(listener);
    return ntohs(address.sin_port);
}

// A bucket that stays out of reach ends the backup after --cloud-timeout, with the summary still printed.
TEST(IngestRunCloud, EndsWithItsSummaryWhenTheBucketStaysOutOfReach) {
    TempDir dir;
    write_file(dir / "card/DCIM/IMG_0001.JPG", varied_bytes(5000, 3));
    write_file(dir / "card/DCIM/IMG_0002.JPG", varied_bytes(6000, 4));
    // The outer timeout of 60 seconds guards against a run that never ends: it would exit with
    // 124, not the 1 expected below. The limit being tested is the 2 seconds of --cloud-timeout.
    const std::string command = "INGEST_RUN_CLOUD_SECRET=x timeout 60 " INGEST_RUN " --source '" +
                                (dir / "card").string() + "' --dest '" + (dir / "dest").string() +
                                "' --cloud-endpoint http://127.0.0.1:" + std::to_string(closed_port()) +
                                " --cloud-bucket b --cloud-key-id k --cloud-timeout 2"
                                " 2>/dev/null; echo \"rc=$?\"";
    const std::string out = capture_output(command);
    ASSERT_TRUE(out.ends_with("rc=1\n")) << out;
    // Cuts off the status line that echo added, leaving the summary alone to parse.
    const auto summary = nlohmann::json::parse(out.substr(0, out.rfind("rc=")), nullptr, false);
    ASSERT_FALSE(summary.is_discarded()) << out;
    // Files that could not be sent still count as files, so both numbers are 2.
    EXPECT_EQ(summary["cloud"]["files"], 2);
    EXPECT_EQ(summary["cloud"]["failed"], 2);
}

// The cloud copy is checked against the checksum of the transfer: a copy changed since (same size, same
// time) is refused and never reaches the bucket.
TEST(IngestRunCloud, RefusesACopyChangedSinceItsTransfer) {
    // Calls back_up_to_cloud directly, because the file has to change between the transfer's
    // checksum and the backup, which a single run of the program leaves no room for.
    StubBucket bucket;
    TempDir dir;
    write_file(dir / "dest/A.JPG", varied_bytes(5000, 5));
    write_file(dir / "dest/B.JPG", varied_bytes(5000, 6));
    // Stands for the checksum the transfer recorded, taken from the same generated bytes that were
    // written above.
    const std::uint64_t verified_a = XXH64(varied_bytes(5000, 5).data(), 5000, 0);
    const std::uint64_t verified_b = XXH64(varied_bytes(5000, 6).data(), 5000, 0);
    // The times must be read before the rewrite below, which changes them.
    struct stat before {};
    ASSERT_EQ(stat((dir / "dest/B.JPG").c_str(), &before), 0);
    write_file(dir / "dest/B.JPG", varied_bytes(5000, 7));
    const timespec times[2] = {before.st_atim, before.st_mtim};
    // Puts the old access and modification times back, in the order utimensat expects. With the
    // size still 5000, the contents alone tell the new file from the old.
    ASSERT_EQ(utimensat(AT_FDCWD, (dir / "dest/B.JPG").c_str(), times, 0), 0);

    const CloudTarget target{.endpoint = bucket.endpoint(), .bucket = "bkt", .key_id = "k", .secret = "s"};
    const CloudBackupResult backup = back_up_to_cloud(
        target, dir / "dest", {{dir / "dest/A.JPG", verified_a}, {dir / "dest/B.JPG", verified_b}});
    // Must stop the test on a mismatch, since the first failure is read next.
    ASSERT_EQ(backup.failures.size(), 1u);
    EXPECT_NE(backup.failures[0].find("B.JPG"), std::string::npos) << backup.failures[0];
    EXPECT_NE(backup.failures[0].find("reads differently from the transfer's checksum"), std::string::npos)
        << backup.failures[0];
    // The refusal of one file does not hold back the other: A.JPG arrives whole, and B.JPG leaves
    // no object behind.
    EXPECT_EQ(bucket.object("A.JPG")->bytes, varied_bytes(5000, 5));
    EXPECT_EQ(bucket.object("B.JPG"), std::nullopt);
}

}  // namespace
}  // namespace reelwarden
