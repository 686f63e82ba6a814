#include "base/read_file.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "support/test_support.h"

namespace reelwarden::base {
namespace {

TEST(ReadWholeFile, ReadsEveryByteWhateverTheBufferHeldBefore) {
    const testing::TempDir dir;
    std::string large(200'000, '\0');
    for (std::size_t i = 0; i < large.size(); ++i) large[i] = static_cast<char>(i * 7 % 251);
    struct Case {
        const char* name;
        std::string bytes;
    };
    // One buffer for every case, as a worker keeps it: a larger file before a smaller one must not leave its tail.
    std::string buffer = "left over from an earlier file";
    for (const Case& c : {Case{"empty", ""}, Case{"large", large}, Case{"small", std::string("ab\0c", 4)},
                          Case{"large again", large}}) {
        SCOPED_TRACE(c.name);
        const auto path = dir.path() / c.name;
        testing::write_file(path, c.bytes);
        ASSERT_TRUE(read_whole_file_into(path, buffer).has_value());
        EXPECT_EQ(buffer, c.bytes);
        EXPECT_EQ(read_whole_file(path).value(), c.bytes);
    }
}

TEST(ReadWholeFile, ReadsAFileThatReportsNoSize) {
    // /proc's files say they are empty and still have contents.
    std::ifstream probe("/proc/self/status");
    if (!probe) GTEST_SKIP() << "no /proc on this system";
    const auto read = read_whole_file("/proc/self/status");
    ASSERT_TRUE(read.has_value());
    EXPECT_NE(read->find("Name:"), std::string::npos);
}

TEST(ReadWholeFile, SaysWhyAMissingFileCannotBeRead) {
    const testing::TempDir dir;
    std::string buffer = "stale";
    const auto read = read_whole_file_into(dir.path() / "absent.jpg", buffer);
    ASSERT_FALSE(read.has_value());
    EXPECT_NE(read.error().find("cannot open"), std::string::npos);
    EXPECT_NE(read.error().find("absent.jpg"), std::string::npos);
    EXPECT_TRUE(buffer.empty());
}

}  // namespace
}  // namespace reelwarden::base
