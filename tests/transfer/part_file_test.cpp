/*
 * Checks how a copy is built under a temporary part name and then put in place under its final
 * name. Path tests cover how the part name is formed, lock tests cover two ingests after the same
 * file, and the writer tests push chunks through the two steps of writing and finishing. After
 * each writer run, success or failure, the part file must be gone and a file that was already
 * under the final name must be unchanged.
 */
#include "transfer/part_file.h"

#include <gtest/gtest.h>

#include <set>

#include "base/text.h"
#include "base/utf8_path.h"
#include "support/engine_fixture.h"

namespace reelwarden::transfer {
namespace {

using testing::TempDir;

// Only the modified time and the destination are filled in; the source has no path because the
// tests supply the bytes themselves.
plan::PlannedFile entry_at(const std::filesystem::path& dest, base::FileTime modified) {
    plan::ScannedFile source;
    source.modified = modified;
    plan::PlannedFile entry;
    entry.source = std::make_shared<const plan::ScannedFile>(source);
    entry.dest_path = dest;
    return entry;
}

// Writes one copy from `chunks` the way a destination's writer is fed.
std::optional<platform::FileError> write_through(const plan::PlannedFile& entry, std::uint64_t planned,
                                                 const std::vector<std::string>& chunks, bool source_failed = false) {
    // An empty result means the copy was put in place, so the tests expect false on success. The
    // context holds pointers to these locals, which works because both steps finish before the
    // function returns.
    const std::atomic<bool> failed{source_failed};  // the reader sets it before the file's end
    const std::optional<std::uint64_t> digest;
    std::atomic<std::uint64_t> progress{0};
    std::size_t next = 0;
    WriterContext context{
        .next_chunk = [&]() -> std::optional<Chunk> {
            // An empty chunk marks the end of the file, whether or not the planned size has been
            // reached.
            if (next == chunks.size()) return std::nullopt;
            const std::string& text = chunks[next++];
            // Each chunk owns its own copy of the bytes, so it may outlive the call that handed it
            // out.
            auto bytes = std::make_shared<std::byte[]>(text.size());
            std::memcpy(bytes.get(), text.data(), text.size());
            return Chunk{std::move(bytes), text.size()};
        },
        .stop = [] {},
        .entry = &entry,
        .planned_size = planned,
        .source_failed = &failed,
        .digest = &digest,
        .progress = &progress,
    };
    // Finishing needs the part that writing returns, so an error in the first step ends the copy
    // there.
    auto part = write_part_from_chunks(context);
    if (!part) return part.error();
    return finish_part_from_chunks(*part, context);
}

// A fixed time in April 2022, so a copy that merely kept the time of its writing would not match.
// It falls on a whole second and loses nothing on file systems with coarse times.
constexpr base::FileTime some_time = base::file_time_unix_epoch + 1'650'000'000ULL * base::file_time_units_per_second;

TEST(PartFile, PartPathAddsTheSuffixToTheWholeName) {
    EXPECT_EQ(part_path_for("/d/A001.MOV"), std::filesystem::path("/d/A001.MOV.part"));
    // 250 bytes plus the 5 of ".part" make exactly 255, the longest name that can still take the
    // suffix whole.
    const std::string longest_plain(250, 'a');
    EXPECT_EQ(part_path_for("/d/" + longest_plain), std::filesystem::path("/d/" + longest_plain + ".part"));
}

TEST(PartFile, APartNameStaysWithinTheNameLimitAndUnique) {
    const std::string e_acute = "\xC3\xA9";
    std::string accented;
    while (accented.size() < 252) accented += e_acute;
    // 251 bytes is the first length that no longer fits, since 256 is over the limit. The names of
    // 255 bytes differ only in their last byte, so plain cutting would make them collide. The
    // accented ones hold two-byte characters at odd offsets in one and even offsets in the other,
    // so a cut at a fixed byte would split a character in one of them.
    const std::vector<std::string> names = {std::string(251, 'a'), std::string(255, 'a'), std::string(254, 'a') + "b",
                                            "x" + accented, accented + "y"};
    std::set<std::string> seen;
    for (const std::string& name : names) {
        SCOPED_TRACE(name.size());
        const auto part = part_path_for(base::path_from_utf8("/d/" + name));
        const std::string part_name = part.filename().string();
        EXPECT_EQ(part.parent_path(), std::filesystem::path("/d"));
        EXPECT_LE(part_name.size(), 255u);
        EXPECT_TRUE(part_name.ends_with(".part"));
        EXPECT_TRUE(base::text::is_valid_utf8(part_name));
        EXPECT_TRUE(seen.insert(part_name).second) << "two names share the part file " << part_name;
        // The start of the name survives the shortening, so a part file can still be matched to
        // its clip by eye.
        EXPECT_EQ(part_name.substr(0, 16), name.substr(0, 16));
    }
}

TEST(PartFile, APartFileStillLockedIsAnotherIngestsAndIsLeftAlone) {
    TempDir dir;
    const auto entry = entry_at(dir / "A001.MOV", some_time);
    auto created = PartFile::create(entry);
    ASSERT_TRUE(created);
    // Held in an optional so that the other writer can be ended in the middle of the test, which
    // gives up its hold on the file.
    std::optional<PartFile> theirs(std::move(*created));
    ASSERT_TRUE(theirs->write_all(std::as_bytes(std::span("their frames", 12))));
    const auto ours = PartFile::create(entry);
    ASSERT_FALSE(ours);
    EXPECT_EQ(ours.error().text, (dir / "A001.MOV").string() + " is being written by another ingest");
    // The refused attempt must not have emptied the file on its way to finding it held.
    EXPECT_EQ(testing::read_file(part_path_for(entry.dest_path)), "their frames");

    // Once its writer is gone, the part file is stale and makes way.
    theirs.reset();
    // The same path with nobody holding it: a part file's mere existence does not block a new
    // copy, only a live writer does.
    testing::write_file(part_path_for(entry.dest_path), "left by a killed ingest");
    EXPECT_TRUE(PartFile::create(entry));
}

TEST(CopyWriter, WritesIntoNewFoldersAndPutsTheCopyInPlaceWithItsTime) {
    TempDir dir;
    // None of the folders x, y and z exist yet; the writer has to make them.
    const auto entry = entry_at(dir / "x/y/z/A001.MOV", some_time);
    EXPECT_FALSE(write_through(entry, 6, {"abc", "def"}));
    EXPECT_EQ(testing::read_file(entry.dest_path), "abcdef");
    EXPECT_EQ(testing::modified_time_of(entry.dest_path), some_time);
    EXPECT_TRUE(testing::part_files(dir.path()).empty());
}

TEST(CopyWriter, AnEmptySourceGivesAnEmptyCopy) {
    TempDir dir;
    const auto entry = entry_at(dir / "EMPTY.WAV", some_time);
    // The very first call for a chunk returns the end, so the copy must be created even though no
    // write ever happens.
    EXPECT_FALSE(write_through(entry, 0, {}));
    EXPECT_TRUE(std::filesystem::exists(entry.dest_path));
    EXPECT_EQ(std::filesystem::file_size(entry.dest_path), 0u);
}

TEST(CopyWriter, ReplacesAStalePartFileFromAnEarlierRun) {
    TempDir dir;
    const auto entry = entry_at(dir / "A001.MOV", some_time);
    // Longer than the new copy's 3 bytes, so a part file that was reused without being emptied
    // would leave a visible tail.
    testing::write_file(part_path_for(entry.dest_path), "half of an old copy");
    EXPECT_FALSE(write_through(entry, 3, {"new"}));
    EXPECT_EQ(testing::read_file(entry.dest_path), "new");
    EXPECT_FALSE(std::filesystem::exists(part_path_for(entry.dest_path)));
}

TEST(CopyWriter, FailuresLeaveNoPartFileAndNeverTouchAnotherFile) {
    TempDir dir;
    struct Case {
        const char* name;
        std::uint64_t planned;
        bool source_failed;
        bool taken;
        std::string error;
    };
    // Each case breaks one thing only. "short" gets 3 of 10 planned bytes; "source" gets all 3, so
    // only the flag can reveal the failure; "taken" is a good copy whose final name is already in
    // use.
    const Case cases[] = {
        {"short", 10, false, false, "size mismatch: expected 10 bytes, got 3 bytes"},
        {"source", 3, true, false, "source read failed"},
        {"taken", 3, false, true, (dir / "taken").string() + " appeared during ingest"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto entry = entry_at(dir / c.name, some_time);
        if (c.taken) testing::write_file(entry.dest_path, "someone else's");
        const auto error = write_through(entry, c.planned, {"abc"}, c.source_failed);
        ASSERT_TRUE(error);
        EXPECT_EQ(error->text, c.error);
        EXPECT_FALSE(std::filesystem::exists(part_path_for(entry.dest_path)));
        // The final name exists only where another file was put there beforehand; the other
        // failures must not leave a copy under it.
        EXPECT_EQ(std::filesystem::exists(entry.dest_path), c.taken);
        if (c.taken) {
            EXPECT_EQ(testing::read_file(entry.dest_path), "someone else's");
        }
    }
}

#ifndef _WIN32  // a tmpfs that goes away under a drive letter cannot be made from inside Wine
TEST(CopyWriter, RefusesToWriteOnceTheVolumeIsGone) {
    if (!testing::running_as_root()) GTEST_SKIP() << "mounting a tmpfs needs root";
    TempDir dir;
    testing::TmpfsMount drive(dir / "drive", "1m");
    ASSERT_TRUE(drive.mounted());
    // Recorded while the drive is still mounted, as the later check compares against it. The
    // volume keeps a pointer to it, so it has to stay alive through the create call.
    const auto presence = platform::mount_presence(drive.path());
    ASSERT_TRUE(presence);
    DestinationVolume volume{&*presence};
    drive.unmount();
    const auto created = PartFile::create(entry_at(drive.path() / "A/B.MOV", some_time), &volume);
    ASSERT_FALSE(created);
    EXPECT_EQ(created.error().kind, platform::FileErrorKind::not_found);
    // With the drive gone, its mount point is at most a plain folder of the file system beneath,
    // where making "A" could succeed and send the copy to the wrong disk.
    EXPECT_FALSE(std::filesystem::exists(drive.path() / "A"));
}
#endif

}  // namespace
}  // namespace reelwarden::transfer
