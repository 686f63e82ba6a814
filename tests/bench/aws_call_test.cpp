// The cloud benchmark's aws call, run against a stand-in aws that records what it was given.
#include "aws_call.h"

#include <gtest/gtest.h>

#include "support/test_support.h"

namespace reelwarden {
namespace {

using namespace reelwarden::testing;

// Other users can read a process's command line, so the secret must not appear there.
TEST(AwsCall, TheSecretReachesAwsOnlyThroughItsEnvironment) {
    TempDir dir;
    write_file(dir / "bin/aws",
               "#!/bin/sh\n"
               "tr '\\0' '\\n' < /proc/$$/cmdline > '" +
                   (dir / "command-line").string() +
                   "'\n"
                   "printf '%s' \"$AWS_SECRET_ACCESS_KEY\" > '" +
                   (dir / "secret").string() + "'\n");
    std::filesystem::permissions(dir / "bin/aws", std::filesystem::perms::owner_all);
    const EnvGuard path("PATH", (dir / "bin").string() + ":" + std::getenv("PATH"));
    const std::string secret = "wJkqi/BMdlXLMW+Y3JJHQD";
    EXPECT_EQ(run_aws_call(aws_copy_call("http://127.0.0.1:9", "KEYID", secret, "/media", "bench")), 0);
    const std::string command_line = read_file(dir / "command-line");
    // Proves that the arguments were recorded, without which the next check would pass on an empty
    // file.
    EXPECT_NE(command_line.find("s3://bench/aws/"), std::string::npos) << command_line;
    EXPECT_EQ(command_line.find(secret), std::string::npos) << command_line;
    EXPECT_EQ(read_file(dir / "secret"), secret);
}

}  // namespace
}  // namespace reelwarden
