/*
 * Runs the file layer against real files: renaming and creating without replacing, following
 * links, writing large buffers, reading around the page cache, setting times, and sorting system
 * errors into kinds. Each case that touches the disk works in a TempDir of its own. Failures come
 * back as values, so a case first asserts that there is one and then looks at its kind. The FAT
 * case also needs root and outside tools, and is skipped without them.
 */
#include "platform/file_io.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <span>
#include <string>

#include "support/test_support.h"

namespace reelwarden::platform {
namespace {

using testing::TempDir;

TEST(RenameNoReplace, MovesOntoAFreeNameAndRefusesATakenOne) {
    TempDir dir;
    testing::write_file(dir / "a.part", "new");
    testing::write_file(dir / "taken", "old");
    const auto refused = rename_no_replace(dir / "a.part", dir / "taken");
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().kind, FileErrorKind::already_exists);
    EXPECT_EQ(testing::read_file(dir / "taken"), "old");
    // The refusal must have left a.part where it was, since the same file is moved again here.
    ASSERT_TRUE(rename_no_replace(dir / "a.part", dir / "free"));
    EXPECT_EQ(testing::read_file(dir / "free"), "new");
    EXPECT_FALSE(path_exists(dir / "a.part"));
}

// Where a folder is reached, links followed, or why not; resolved_path gives a path that does not exist yet
// as written, reached_path says it is not there.
TEST(ReachedPath, FollowsLinksAndSaysWhyWhereNothingIsReached) {
    TempDir dir;
    std::filesystem::create_directories(dir / "card/DCIM");
    // A relative target counts from the folder the link is in, so this one leads to card/DCIM
    // under dir.
    std::filesystem::create_directory_symlink("card/DCIM", dir / "link");
    // The temporary folder may itself lie behind a link, so the expected path is resolved too.
    const auto real = std::filesystem::canonical(dir / "card/DCIM");
    EXPECT_EQ(reached_path(dir / "link"), real);
    EXPECT_EQ(reached_path(dir / "card/./DCIM/../DCIM"), real);
    const auto missing = reached_path(dir / "link/not yet");
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error().kind, FileErrorKind::not_found);
    // Only the missing end stays as written: the link before it is still followed, so the result
    // starts with the real folder.
    EXPECT_EQ(resolved_path(dir / "link/not yet"), real / "not yet");
}

// FAT has neither RENAME_NOREPLACE through FUSE nor hard links: the fallback still refuses a taken name.
TEST(RenameNoReplace, RefusesATakenNameOnFat) {
    if (!testing::running_as_root()) GTEST_SKIP() << "mounting a FUSE file system needs root";
    if (!testing::have_program("fusefat") || !testing::have_program("mkfs.vfat"))
        GTEST_SKIP() << "fusefat and mkfs.vfat are not installed";
    TempDir dir;
    const auto image = dir / "fat.img";
    const auto mount = dir / "fat";
    std::filesystem::create_directory(mount);
    // The steps are joined with &&, so a failure in any of them gives a status other than 0 and
    // ends the test before it writes into an unmounted folder.
    ASSERT_EQ(std::system(("truncate -s 16M " + image.string() + " && mkfs.vfat " + image.string() +
                           " >/dev/null && fusefat -o rw+ " + image.string() + " " + mount.string() + " >/dev/null")
                              .c_str()),
              0);
    testing::write_file(mount / "A.MOV.part", "new");
    testing::write_file(mount / "B.MOV", "old");
    // Results are gathered first and checked after the unmount: a failed ASSERT returns at once
    // and would leave the image mounted inside the TempDir.
    const auto refused = rename_no_replace(mount / "A.MOV.part", mount / "B.MOV");
    const auto moved = rename_no_replace(mount / "A.MOV.part", mount / "A.MOV");
    const std::string kept = testing::read_file(mount / "B.MOV");
    const std::string copy = testing::read_file(mount / "A.MOV");
    std::system(("fusermount -u " + mount.string()).c_str());
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().kind, FileErrorKind::already_exists);
    EXPECT_EQ(kept, "old");
    EXPECT_TRUE(moved);
    EXPECT_EQ(copy, "new");
}

TEST(CreateNew, RefusesAnExistingFileAndADanglingLink) {
    TempDir dir;
    testing::write_file(dir / "there", "x");
    // A check that follows links would find nothing at this name and take it for free.
    std::filesystem::create_symlink(dir / "nowhere", dir / "link");
    for (const char* name : {"there", "link"}) {
        SCOPED_TRACE(name);
        const auto created = File::create_new(dir / name);
        ASSERT_FALSE(created);
        EXPECT_EQ(created.error().kind, FileErrorKind::already_exists);
    }
    // Creating through the link would have made this file.
    EXPECT_FALSE(path_exists(dir / "nowhere"));
}

// A chunk goes to the kernel in pieces: every byte lands once and in order, also past a piece's end.
TEST(WriteAll, WritesALargeBufferWholeAndInOrder) {
    TempDir dir;
    // 307,207 bytes, which is no multiple of a power of two, so the last piece is a short one.
    std::string bytes(300 * 1024 + 7, '\0');
    // i * 7 alone repeats every 256 bytes and would hide swapped blocks. i / 4096 shifts the
    // pattern by one in each block: byte 0 is 0, byte 4096 is 1.
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 7 + i / 4096);
    {
        // The inner block closes the file before it is read back.
        auto file = File::create_new(dir / "f");
        ASSERT_TRUE(file);
        ASSERT_TRUE(file->write_all(std::as_bytes(std::span(bytes.data(), bytes.size()))));
    }
    EXPECT_EQ(testing::read_file(dir / "f"), bytes);
}

TEST(FileErrors, KindsFollowTheSystemError) {
    // A spent quota counts as full storage, and a read-only file system as a failed device.
    // ENOTCONN and ECONNABORTED are what a FUSE mount gives once its connection is gone. Errors
    // without a kind of their own, such as EACCES, become other.
    const std::pair<int, FileErrorKind> cases[] = {
        {ENOSPC, FileErrorKind::storage_full}, {EDQUOT, FileErrorKind::storage_full},
        {ENOENT, FileErrorKind::not_found},    {EEXIST, FileErrorKind::already_exists},
        {EIO, FileErrorKind::device_failed},   {EROFS, FileErrorKind::device_failed},
        {ENOTCONN, FileErrorKind::drive_gone}, {ECONNABORTED, FileErrorKind::drive_gone},
        {ENODEV, FileErrorKind::drive_gone},   {ENOTDIR, FileErrorKind::not_a_folder},
        {EACCES, FileErrorKind::other},        {EINVAL, FileErrorKind::other},
    };
    for (const auto& [error, kind] : cases) {
        SCOPED_TRACE(error);
        EXPECT_EQ(file_error_from_errno(error).kind, kind);
    }
    EXPECT_EQ(file_error_from_errno(EIO), (FileError{FileErrorKind::device_failed, "Input/output error (os error 5)"}));
}

// A request the device cannot take unbuffered is read through a cache emptied first, never failed.
TEST(UncachedReader, FallsBackWhenTheDeviceRefusesTheRequest) {
    TempDir dir;
    const std::string bytes(10000, 'r');
    testing::write_file(dir / "f", bytes);
    auto reader = UncachedReader::open(dir / "f");
    ASSERT_TRUE(reader);
    // Rounding up to an aligned address takes at most one alignment, and the extra byte and the
    // request take one more plus a byte, so three are enough.
    const auto storage = std::make_unique<std::byte[]>(3 * UncachedReader::alignment);
    // One byte past an aligned address: O_DIRECT refuses this buffer with EINVAL.
    auto* base = reinterpret_cast<std::byte*>(
        (reinterpret_cast<std::uintptr_t>(storage.get()) + UncachedReader::alignment) &
        ~(UncachedReader::alignment - 1));
    std::string read_back;
    for (;;) {
        // The length is a full alignment, which leaves the address as the odd part of the request.
        // The loop goes on until a read returns 0, so the short end of the 10,000 bytes is covered
        // too.
        auto got = reader->read({base + 1, UncachedReader::alignment});
        ASSERT_TRUE(got) << got.error().text;
        if (*got == 0) break;
        read_back.append(reinterpret_cast<const char*>(base + 1), *got);
    }
    EXPECT_EQ(read_back, bytes);
    // Equal bytes would also come from an unbuffered read; this shows that the fallback was taken.
    EXPECT_FALSE(reader->bypasses_cache());
}

TEST(SetModified, SetsTheLastWriteTimeAndKeepsTheAccessTime) {
    TempDir dir;
    testing::write_file(dir / "f", "x");
    // Taken before the change, because setting file times on POSIX passes both times in one call
    // and the access time could be overwritten along with the other.
    struct stat before {};
    ASSERT_EQ(::stat((dir / "f").c_str(), &before), 0);
    const base::FileTime time = base::file_time_unix_epoch + 1'600'000'000ULL * base::file_time_units_per_second +
                                1234500;
    auto file = File::open_for_reading(dir / "f");
    ASSERT_TRUE(file);
    ASSERT_TRUE(file->set_modified(time));
    struct stat info {};
    // Asks the system by path, so the check doesn't rest on what the File object reports.
    ASSERT_EQ(::stat((dir / "f").c_str(), &info), 0);
    EXPECT_EQ(base::file_time_from_timespec(info.st_mtim), time);
    EXPECT_EQ(base::file_time_from_timespec(info.st_atim), base::file_time_from_timespec(before.st_atim));
    // A difference of exactly one grain still counts as kept; one unit more, tried on the other
    // side, doesn't.
    EXPECT_EQ(file->keeps_modified(time + modified_time_grain), true);
    EXPECT_EQ(file->keeps_modified(time - modified_time_grain - 1), false);
}

}  // namespace
}  // namespace reelwarden::platform
