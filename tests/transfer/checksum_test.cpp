#include "transfer/checksum.h"

#include <gtest/gtest.h>

#include "base/xxh64.h"
#include "support/engine_fixture.h"

namespace reelwarden::transfer {
namespace {

using testing::TempDir;

TEST(Xxh64File, MatchesXxhsumForEverySizeAroundTheReadBoundaries) {
#ifdef _WIN32
    GTEST_SKIP() << "xxhsum is a Linux program; on Windows ingest_run_under_wine checks copies against it";
#else
    if (!testing::have_program("xxhsum")) GTEST_SKIP() << "xxhsum is not installed";
    TempDir dir;
    constexpr std::size_t mib4 = 4 * 1024 * 1024;
    for (const std::size_t size : {std::size_t{0}, std::size_t{1}, std::size_t{511}, std::size_t{4097}, mib4 - 1, mib4,
                                   mib4 + 1, 2 * mib4 + 12345}) {
        SCOPED_TRACE(size);
        const auto path = dir / std::to_string(size);
        testing::write_file(path, testing::random_bytes(size, static_cast<std::uint32_t>(size)));
        std::atomic<std::uint64_t> counter{7};
        const auto checksum = xxh64_file(path, counter);
        ASSERT_TRUE(checksum) << checksum.error().text;
        EXPECT_EQ(base::checksum_text(*checksum), testing::xxhsum_of(path));
        EXPECT_EQ(counter.load(), 7 + size);
    }
#endif
}

TEST(Xxh64File, AMissingFileIsAnError) {
    TempDir dir;
    std::atomic<std::uint64_t> counter{0};
    const auto checksum = xxh64_file(dir / "missing", counter);
    ASSERT_FALSE(checksum);
    EXPECT_EQ(checksum.error().kind, platform::FileErrorKind::not_found);
}

TEST(VerifyDestinationFile, AcceptsOnlyAMatchingCopyOfTheSameFile) {
    TempDir dir;
    testing::write_file(dir / "good", "frame data");
    std::atomic<std::uint64_t> counter{0};
    const auto expected = xxh64_file(dir / "good", counter);
    ASSERT_TRUE(expected);
    EXPECT_TRUE(verify_destination_file(dir / "good", *platform::identity_of(dir / "good"), *expected, counter));
    EXPECT_TRUE(std::filesystem::exists(dir / "good"));

    testing::write_file(dir / "bad", "frame dat4");
    const auto actual = xxh64_file(dir / "bad", counter);
    const auto verified = verify_destination_file(dir / "bad", *platform::identity_of(dir / "bad"), *expected, counter);
    ASSERT_FALSE(verified);
    EXPECT_EQ(verified.error(), (platform::FileError{platform::FileErrorKind::invalid_data,
                                                     "Checksum mismatch: XXH64 " + base::checksum_text(*actual) +
                                                         ", the source has " + base::checksum_text(*expected)}));

    // A name that stands for another file now is not read as the copy.
    const auto other = verify_destination_file(dir / "good", *platform::identity_of(dir / "bad"), *expected, counter);
    ASSERT_FALSE(other);
    EXPECT_EQ(other.error().text, (dir / "good").string() + " was replaced by another ingest");
}

TEST(VerifySourceReread, RemovesOnlyTheCompletedCopiesWhenTheSourceChanged) {
    TempDir dir;
    testing::write_file(dir / "src", "changed since");
    testing::write_file(dir / "a", "copy");
    testing::write_file(dir / "b", "failed copy left by someone");
    plan::ScannedFile source;
    source.path = dir / "src";
    const auto shared = std::make_shared<const plan::ScannedFile>(source);
    const std::vector<plan::PlannedFile> files = {{shared, dir / "a", {}, false}, {shared, dir / "b", {}, false}};
    const std::vector<std::optional<platform::FileError>> results = {
        std::nullopt, platform::FileError{platform::FileErrorKind::other, "x"}};
    const auto verified = verify_source_reread(dir / "src", 0x1234, files, results);
    ASSERT_FALSE(verified);
    EXPECT_EQ(verified.error().kind, platform::FileErrorKind::invalid_data);
    EXPECT_TRUE(verified.error().text.starts_with("the source gave another checksum when read again (XXH64 "));
    EXPECT_TRUE(verified.error().text.ends_with(", first 0000000000001234)"));
    EXPECT_FALSE(std::filesystem::exists(dir / "a"));
    EXPECT_TRUE(std::filesystem::exists(dir / "b"));
}

}  // namespace
}  // namespace reelwarden::transfer
