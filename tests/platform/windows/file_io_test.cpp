#include "platform/file_io.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "base/utf8_path.h"
#include "platform/dir_entries.h"
#include "platform/file_info.h"
#include "platform/file_ops.h"
#include "support/test_support.h"

namespace reelwarden::platform {
namespace {

namespace fs = std::filesystem;

std::span<const std::byte> bytes_of(std::string_view text) {
    return std::as_bytes(std::span(text.data(), text.size()));
}

FileResult<void> write_new(const fs::path& path, std::string_view text) {
    auto file = File::create_new(path);
    if (!file) return std::unexpected(file.error());
    if (auto written = file->write_all(bytes_of(text)); !written) return written;
    if (auto synced = file->sync(); !synced) return synced;
    return file->close();
}

// Folders and names past 260 characters are reached whole, never cut at the old limit.
TEST(WindowsFiles, LongPathsAreNotCut) {
    testing::TempDir dir;
    fs::path deep = dir.path();
    for (int level = 0; level < 6; ++level) deep /= std::string(60, static_cast<char>('a' + level));
    ASSERT_GT(deep.native().size(), 300u);
    ASSERT_TRUE(create_folders(deep));
    const fs::path part = deep / "A001C002_240517.mov.part";
    const fs::path copy = deep / "A001C002_240517.mov";
    ASSERT_TRUE(write_new(part, "clip bytes"));
    ASSERT_TRUE(rename_no_replace(part, copy));
    EXPECT_EQ(read_whole_file(copy), "clip bytes");
    EXPECT_FALSE(path_exists(part));
    const auto info = file_info(copy);
    ASSERT_TRUE(info);
    EXPECT_EQ(info->size, 10u);
    const auto listed = list_dir(deep);
    ASSERT_TRUE(listed);
    ASSERT_EQ(listed->size(), 1u);
    EXPECT_EQ((*listed)[0]->name, "A001C002_240517.mov");
    remove_quietly(copy);
    EXPECT_FALSE(path_exists(copy));
}

// Names the system's own resolution would change are files and folders of their own: a trailing dot or
// space (a card's DCIM/101CANON./), a device's name (CON.jpg). Each is made, listed, read, renamed and
// removed under its name, and nothing lands under the name without the dot.
TEST(WindowsFiles, NamesEndingInADotOrASpaceAndDeviceNamesAreKept) {
    testing::TempDir dir;
    const fs::path folder = dir / "DCIM" / "101CANON.";
    ASSERT_TRUE(create_folders(folder / "Day 2 "));
    const std::vector<std::string> names{"Trail.", "take ", "CON.jpg", "aux.jpg", "nul.wav", "COM1.mov"};
    for (const std::string& name : names) ASSERT_TRUE(write_new(folder / base::path_from_utf8(name), name)) << name;
    EXPECT_FALSE(path_exists(dir / "DCIM" / "101CANON"));

    const auto listed = list_dir(folder);
    ASSERT_TRUE(listed);
    std::vector<std::string> seen;
    for (const auto& entry : *listed) seen.push_back(entry->name);
    EXPECT_EQ(seen,
              (std::vector<std::string>{"COM1.mov", "CON.jpg", "Day 2 ", "Trail.", "aux.jpg", "nul.wav", "take "}));
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        const fs::path path = folder / base::path_from_utf8(name);
        EXPECT_EQ(read_whole_file(path), name);
        ASSERT_TRUE(File::open_for_reading(path));  // a file on the disk, not the device
        const auto info = file_info(path);
        ASSERT_TRUE(info);
        EXPECT_EQ(info->size, name.size());
        fs::path moved = path;
        moved += ".part";
        ASSERT_TRUE(rename_no_replace(path, moved));
        ASSERT_TRUE(rename_no_replace(moved, path));
        remove_quietly(path);
        EXPECT_FALSE(path_exists(path));
    }
    EXPECT_TRUE(path_exists(folder / "Day 2 "));
    remove_empty_folder(folder / "Day 2 ");
    EXPECT_FALSE(path_exists(folder / "Day 2 "));
}

TEST(WindowsFiles, RenameNeverReplacesAndCreationNeverOpensAnExistingFile) {
    testing::TempDir dir;
    ASSERT_TRUE(write_new(dir / "new", "new"));
    ASSERT_TRUE(write_new(dir / "taken", "old"));
    const auto renamed = rename_no_replace(dir / "new", dir / "taken");
    ASSERT_FALSE(renamed);
    EXPECT_EQ(renamed.error().kind, FileErrorKind::already_exists);
    EXPECT_EQ(read_whole_file(dir / "taken"), "old");
    EXPECT_EQ(read_whole_file(dir / "new"), "new");
    const auto again = File::create_new(dir / "taken");
    ASSERT_FALSE(again);
    EXPECT_EQ(again.error().kind, FileErrorKind::already_exists);
    EXPECT_EQ(File::open_for_reading(dir / "missing").error().kind, FileErrorKind::not_found);
}

TEST(WindowsFiles, UnbufferedReadsGetEveryByte) {
    testing::TempDir dir;
    std::string text;
    for (int i = 0; text.size() < 3 * UncachedReader::alignment + 123; ++i) text += std::to_string(i) + ",";
    ASSERT_TRUE(write_new(dir / "clip", text));
    auto reader = UncachedReader::open(dir / "clip");
    ASSERT_TRUE(reader) << reader.error().text;
    const std::size_t size = 2 * UncachedReader::alignment;
    std::unique_ptr<std::byte, decltype(&std::free)> buffer(
        static_cast<std::byte*>(_aligned_malloc(size, UncachedReader::alignment)), &_aligned_free);
    std::string back;
    for (;;) {
        const auto got = reader->read(std::span(buffer.get(), size));
        ASSERT_TRUE(got) << got.error().text;
        if (*got == 0) break;
        back.append(reinterpret_cast<const char*>(buffer.get()), *got);
    }
    EXPECT_EQ(back, text);
}

TEST(WindowsFiles, LockIsExclusiveAndLeavesTheBytesReadable) {
    testing::TempDir dir;
    auto writer = File::create_new(dir / "part");
    ASSERT_TRUE(writer);
    ASSERT_TRUE(writer->write_all(bytes_of("locked bytes")));
    ASSERT_EQ(writer->try_lock(), LockAttempt::taken);
    auto other = File::open_for_reading(dir / "part");
    ASSERT_TRUE(other);
    EXPECT_EQ(other->try_lock(), LockAttempt::held_elsewhere);
    char buffer[32];
    const auto got = other->read(std::as_writable_bytes(std::span(buffer)));
    ASSERT_TRUE(got) << got.error().text;
    EXPECT_EQ(std::string(buffer, *got), "locked bytes");
    ASSERT_TRUE(writer->close());
    EXPECT_EQ(other->try_lock(), LockAttempt::taken);
}

TEST(WindowsFiles, TimesAndIdentity) {
    testing::TempDir dir;
    auto file = File::create_new(dir / "clip");
    ASSERT_TRUE(file);
    const base::FileTime time = base::file_time_unix_epoch +
                                base::FileTime(1715938215) * base::file_time_units_per_second;
    ASSERT_TRUE(file->set_modified(time));
    EXPECT_EQ(file->keeps_modified(time), true);
    EXPECT_EQ(file->stamp()->modified, time);
    const auto identity = file->identity();
    ASSERT_TRUE(identity);
    ASSERT_TRUE(file->close());
    EXPECT_EQ(identity_of(dir / "clip"), *identity);
    EXPECT_NE(identity_of(dir.path()), *identity);
    EXPECT_EQ(device_of(dir / "clip"), identity->device);
}

// A "\\?\" prefixed path, as Windows' own programs write one (here with "/" inside, as a user may type it),
// names the path it holds: folders and files are made and found there, and it reads as that path.
TEST(WindowsFiles, PrefixedPathsNameThePathTheyHold) {
    testing::TempDir dir;
    const fs::path plain = absolute_path(dir.path());
    const fs::path prefixed(LR"(\\?\)" + plain.native() + L"/made/here");
    ASSERT_TRUE(create_folders(prefixed));
    EXPECT_TRUE(fs::is_directory(plain / "made" / "here"));
    ASSERT_TRUE(write_new(prefixed / "clip", "abc"));
    EXPECT_TRUE(path_exists(plain / "made" / "here" / "clip"));
    EXPECT_EQ(absolute_path(prefixed), plain / "made" / "here");
    EXPECT_EQ(absolute_path(fs::path(LR"(\\?\)" + plain.native() + L"\\made\\..\\made")), plain / "made");
    EXPECT_EQ(resolved_path(prefixed), resolved_path(plain / "made" / "here"));
    EXPECT_EQ(identity_of(prefixed / "clip"), identity_of(plain / "made" / "here" / "clip"));
    const auto listed = list_dir(prefixed);
    ASSERT_TRUE(listed) << describe(listed.error());
    ASSERT_EQ(listed->size(), 1U);
    EXPECT_EQ(listed->front()->name, "clip");
}

}  // namespace
}  // namespace reelwarden::platform
