/*
 * Tests the checksum work around a copy: hashing a file, checking a destination against the
 * expected hash, reading the source a second time, and comparing an existing copy with its source.
 * The re-read tests start from a hand-built result with one completed and one failed copy, to see
 * which files on disk get removed. Where a read has to fail, a RefusingFs stands in for the card,
 * and the test is skipped if that cannot be set up.
 */
#include "transfer/checksum.h"

#include <gtest/gtest.h>

#include "base/xxh64.h"
#include "support/engine_fixture.h"
#ifndef _WIN32
#include "support/refusing_fs.h"
#endif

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
    // The sizes step one byte to either side of 4 MiB. The last, 8,400,953 bytes, is two whole 4
    // MiB blocks and a part of a third.
    for (const std::size_t size : {std::size_t{0}, std::size_t{1}, std::size_t{511}, std::size_t{4097}, mib4 - 1, mib4,
                                   mib4 + 1, 2 * mib4 + 12345}) {
        SCOPED_TRACE(size);
        const auto path = dir / std::to_string(size);
        testing::write_file(path, testing::random_bytes(size, static_cast<std::uint32_t>(size)));
        // Starting at 7 shows that xxh64_file adds to the caller's counter and does not reset it:
        // after 511 bytes it stands at 518.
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

    // As long as the good copy, with only the last byte changed, so the size gives nothing away
    // and the checksum has to.
    testing::write_file(dir / "bad", "frame dat4");
    const auto actual = xxh64_file(dir / "bad", counter);
    const auto verified = verify_destination_file(dir / "bad", *platform::identity_of(dir / "bad"), *expected, counter);
    ASSERT_FALSE(verified);
    EXPECT_EQ(verified.error(), (platform::FileError{platform::FileErrorKind::invalid_data,
                                                     "Checksum mismatch: XXH64 " + base::checksum_text(*actual) +
                                                         ", the source has " + base::checksum_text(*expected)}));

    // A name that stands for another file now is not read as the copy.
    const auto other = verify_destination_file(dir / "good", *platform::identity_of(dir / "bad"), *expected, counter);
    // "good" holds the right bytes, so this refusal comes from the identity, which is that of
    // "bad", and not from the checksum.
    ASSERT_FALSE(other);
    EXPECT_EQ(other.error().text, (dir / "good").string() + " was replaced by another ingest");
}

// Two copies of the source at `source`: one in place ("a"), one whose writer failed ("b", left by someone).
struct TwoCopies {
    // Goes by index with written.results: entry 0 is "a" and entry 1 is "b".
    std::vector<plan::PlannedFile> files;
    CopyWritten written;
    TwoCopies(const std::filesystem::path& source, const std::filesystem::path& dir) {
        testing::write_file(dir / "a", "copy");
        testing::write_file(dir / "b", "failed copy left by someone");
        plan::ScannedFile scanned;
        // Only the path is filled in, and the constructor does not open the source, so a test may
        // name one that does not exist.
        scanned.path = source;
        const auto shared = std::make_shared<const plan::ScannedFile>(scanned);
        files = {{shared, dir / "a", {}, false}, {shared, dir / "b", {}, false}};
        // An empty entry is a copy that completed; an error is one that did not, whose file on
        // disk may belong to someone else.
        written.results = {std::nullopt, platform::FileError{platform::FileErrorKind::other, "x"}};
        // Not computed from any file: a kept result must hand it back as it was, while the
        // comparison uses the checksum that the callback gives.
        written.hash = 0x5678;
    }
};

std::uint64_t checksum_of(const std::filesystem::path& path) {
    std::atomic<std::uint64_t> counter{0};
    // value() throws if the file cannot be read, so a test stops there and does not go on with a
    // false checksum.
    return xxh64_file(path, counter).value();
}

TEST(VerifySourceReread, KeepsTheCopiesOfASourceThatReadsAlike) {
    TempDir dir;
    testing::write_file(dir / "src", "frames");
    TwoCopies copies(dir / "src", dir.path());
    // The first checksum is passed as a callback, so it is asked for only when the mode calls for
    // a second read. Here both reads see the same file and the result comes back unchanged.
    const CopyResult verdict = verify_source_reread(
        settings::Verification::Source, [&] { return checksum_of(dir / "src"); }, copies.files, copies.written);
    const auto* written = std::get_if<CopyWritten>(&verdict);
    ASSERT_TRUE(written);
    EXPECT_EQ(written->results, copies.written.results);
    EXPECT_EQ(written->hash, 0x5678u);
    EXPECT_TRUE(std::filesystem::exists(dir / "a"));
}

TEST(VerifySourceReread, ReadsNothingWithoutSourceVerification) {
    for (const auto verification : {settings::Verification::Transfer, settings::Verification::SourceAndDestination}) {
        SCOPED_TRACE(static_cast<int>(verification));
        TempDir dir;
        // "gone" is never created, so an attempt to read the source would end in CopyFailed.
        TwoCopies copies(dir / "gone", dir.path());
        bool asked = false;
        const auto first = [&] {
            asked = true;
            return std::uint64_t{0};
        };
        const CopyResult verdict = verify_source_reread(verification, first, copies.files, copies.written);
        ASSERT_TRUE(std::holds_alternative<CopyWritten>(verdict));
        EXPECT_FALSE(asked);
        EXPECT_TRUE(std::filesystem::exists(dir / "a"));
    }
}

TEST(VerifySourceReread, RemovesOnlyTheCompletedCopiesWhenTheSourceChanged) {
    TempDir dir;
    testing::write_file(dir / "src", "changed since");
    TwoCopies copies(dir / "src", dir.path());
    // 0x1234 plays the checksum from the first read, and the file on disk hashes to something
    // else. The message gives the new checksum first, then the old one padded to 16 hex digits.
    const CopyResult verdict = verify_source_reread(
        settings::Verification::Source, [] { return std::uint64_t{0x1234}; }, copies.files, copies.written);
    const auto* failed = std::get_if<CopyFailed>(&verdict);
    ASSERT_TRUE(failed);
    EXPECT_EQ(failed->error.kind, platform::FileErrorKind::invalid_data);
    EXPECT_EQ(failed->error.text, "the source gave another checksum when read again (XXH64 " +
                                      base::checksum_text(checksum_of(dir / "src")) + ", first 0000000000001234)");
    EXPECT_FALSE(failed->source_changed);
    EXPECT_FALSE(std::filesystem::exists(dir / "a"));
    // "b" carries an error in written.results, so this copy did not put it there and must not
    // delete it.
    EXPECT_TRUE(std::filesystem::exists(dir / "b"));
}

TEST(VerifySourceReread, RemovesOnlyTheCompletedCopiesWhenTheSecondReadFails) {
#ifdef _WIN32
    GTEST_SKIP() << "the card that fails when it is read again is a FUSE file system";
#else
    std::string why;
    const testing::RefusingFs card(testing::RefusingFs::Refuses::reread, why);
    if (!why.empty()) GTEST_SKIP() << why;
    TempDir dir;
    testing::write_file(card.root() / "src", "frames");
    // This uses up the one read that the card allows, so the read inside verify_source_reread is
    // the one that fails.
    const std::uint64_t first = checksum_of(card.root() / "src");
    TwoCopies copies(card.root() / "src", dir.path());
    const CopyResult verdict = verify_source_reread(
        settings::Verification::Source, [&] { return first; }, copies.files, copies.written);
    const auto* failed = std::get_if<CopyFailed>(&verdict);
    ASSERT_TRUE(failed) << "a read that failed was taken for a match";
    EXPECT_EQ(failed->error.text, "Input/output error (os error 5)");
    // Without a second checksum the copy is unproven, so it goes just as it would after a
    // mismatch.
    EXPECT_FALSE(std::filesystem::exists(dir / "a"));
    EXPECT_TRUE(std::filesystem::exists(dir / "b"));
#endif
}

#ifndef _WIN32
// A copy of a size no copy of the card's file can have is another file, told without a read of the card: one that
// cannot be read at all still differs. A copy as large, or larger by what a colour profile takes, is read.
TEST(CompareWithSource, ACopyOfAnotherSizeDiffersWithoutARead) {
    std::string why;
    const testing::RefusingFs card(testing::RefusingFs::Refuses::every_read, why);
    if (!why.empty()) GTEST_SKIP() << why;
    TempDir dir;
    const std::string frames(20'000, 'f');
    // Written through folder() and compared through root(), where reads are refused.
    testing::write_file(card.folder() / "IMG_0001.JPG", frames);
    struct Case {
        const char* name;
        std::size_t size;
        CopyComparison::Kind kind;
    };
    // An ICC profile is spread over at most 255 JPEG segments. At 65,535 bytes each that is
    // 16,711,425 more than the source, so the second case, 16,731,426 bytes, is one byte past it.
    // SourceUnreadable is the proof that a read was tried, since Differs would mean the size alone
    // had settled it.
    for (const Case& c :
         {Case{"smaller", 19'999, CopyComparison::Kind::Differs},
          Case{"larger than any profile makes it", 20'000 + 255 * 65'535 + 1, CopyComparison::Kind::Differs},
          Case{"as large", 20'000, CopyComparison::Kind::SourceUnreadable},
          Case{"larger by a profile", 23'000, CopyComparison::Kind::SourceUnreadable}}) {
        SCOPED_TRACE(c.name);
        testing::write_file(dir / "copy", std::string(c.size, 'o'));
        const CopyComparison compared = compare_with_source(dir / "copy", card.root() / "IMG_0001.JPG");
        EXPECT_EQ(compared.kind, c.kind);
        if (c.kind == CopyComparison::Kind::SourceUnreadable)
            EXPECT_EQ(compared.source_error.text, "Input/output error (os error 5)");
    }
}

// The card's checksum, read for one copy, serves the comparison with the next: a card read once for every
// destination. So kept, a card that fails when read again still compares; asked afresh, it does not.
TEST(CompareWithSource, TheCardsChecksumReadOnceServesTheNextCopy) {
    std::string why;
    const testing::RefusingFs card(testing::RefusingFs::Refuses::reread, why);
    if (!why.empty()) GTEST_SKIP() << why;
    TempDir dir;
    testing::write_file(card.folder() / "C0001.MP4", "frames");
    testing::write_file(dir / "a", "frames");
    testing::write_file(dir / "b", "frames");
    // Empty at first: the call for "a" reads the card and fills it, and the call for "b" uses the
    // value in place of a read.
    std::optional<std::uint64_t> card_checksum;
    EXPECT_EQ(compare_with_source(dir / "a", card.root() / "C0001.MP4", &card_checksum).kind,
              CopyComparison::Kind::Matches);
    ASSERT_TRUE(card_checksum);
    EXPECT_EQ(*card_checksum, checksum_of(dir / "a"));
    EXPECT_EQ(compare_with_source(dir / "b", card.root() / "C0001.MP4", &card_checksum).kind,
              CopyComparison::Kind::Matches);
    // With no place to take the checksum from, the card is read a second time, which it refuses.
    EXPECT_EQ(compare_with_source(dir / "b", card.root() / "C0001.MP4").kind, CopyComparison::Kind::SourceUnreadable);
}
#endif

}  // namespace
}  // namespace reelwarden::transfer
