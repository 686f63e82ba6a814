// A test program's mounts are its own: what it mounts, the program that started it does not see.
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "support/test_support.h"
#include "support/volume_fixture.h"

namespace reelwarden::testing {
namespace {

bool lists_mount_point(pid_t process, const std::filesystem::path& point) {
    const std::string table = read_file("/proc/" + std::to_string(process) + "/mountinfo");
    return table.find(" " + point.string() + " ") != std::string::npos;
}

TEST(PrivateMounts, WhatATestMountsIsSeenByItAlone) {
    if (!running_as_root()) GTEST_SKIP() << "mounting needs root";
    std::string why;
    const auto drive = MountedTmpfs::create(1, why);
    if (!drive) GTEST_SKIP() << why;
    EXPECT_TRUE(lists_mount_point(getpid(), drive->root()));
    EXPECT_FALSE(lists_mount_point(getppid(), drive->root())) << "the starting program sees the test's mount";
}

}  // namespace
}  // namespace reelwarden::testing
