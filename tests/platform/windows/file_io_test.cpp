#include "platform/file_io.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "base/text.h"
#include "base/utf8_path.h"
#include "platform/dir_entries.h"
#include "platform/file_info.h"
#include "platform/file_ops.h"
#include "platform/volumes.h"
#include "platform/windows/file_errors.h"
#include "support/test_support.h"
#include "support/host_program.h"
#include "support/wine_share.h"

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

// A drive or a share that no longer answers is told from a file that failed; a path not found stays that, as
// it names a missing folder too (the engine asks the destination's own anchor).
TEST(WindowsFileErrors, KindsFollowTheSystemError) {
    const std::pair<DWORD, FileErrorKind> cases[] = {
        {ERROR_DISK_FULL, FileErrorKind::storage_full},   {ERROR_PATH_NOT_FOUND, FileErrorKind::not_found},
        {ERROR_FILE_NOT_FOUND, FileErrorKind::not_found}, {ERROR_IO_DEVICE, FileErrorKind::device_failed},
        {ERROR_NOT_READY, FileErrorKind::device_failed},  {ERROR_BAD_NETPATH, FileErrorKind::drive_gone},
        {ERROR_BAD_NET_NAME, FileErrorKind::drive_gone},  {ERROR_NETNAME_DELETED, FileErrorKind::drive_gone},
        {ERROR_UNEXP_NET_ERR, FileErrorKind::drive_gone}, {ERROR_NETWORK_UNREACHABLE, FileErrorKind::drive_gone},
        {ERROR_DEV_NOT_EXIST, FileErrorKind::drive_gone}, {ERROR_DEVICE_NOT_CONNECTED, FileErrorKind::drive_gone},
        {ERROR_ACCESS_DENIED, FileErrorKind::other},
    };
    for (const auto& [code, kind] : cases) {
        SCOPED_TRACE(code);
        EXPECT_EQ(file_error_from_win32(code).kind, kind);
    }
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
    EXPECT_EQ(device_of(dir / "clip"), device_of(dir.path()));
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

// Two names of a Linux drive that are not UTF-8 (IMG_\xE9.JPG and IMG_\xE8.JPG, Latin-1) are listed by Wine
// as one name, IMG_\uFFFD.JPG, which reaches only one of them: each is refused by that name, as a file, and
// never listed as an entry that a path would read; a name listed once stays an entry.
TEST(WindowsFiles, ANameListedTwiceIsRefusedEachTime) {
    testing::TempDir dir;
    ASSERT_TRUE(write_new(dir / "IMG_0001.JPG", "photo"));
    const auto folder = testing::host_name_of(dir.path());
    ASSERT_TRUE(folder);
    ASSERT_EQ(testing::host_program(
                  "/bin/sh", {"-c", R"(touch "$0/IMG_$(printf '\351').JPG" "$0/IMG_$(printf '\350').JPG")", *folder}),
              0);
    const auto listed = list_dir(dir.path());
    ASSERT_TRUE(listed) << describe(listed.error());
    ASSERT_EQ(listed->size(), 3U);
    EXPECT_EQ((*listed)[0]->name, "IMG_0001.JPG");
    for (std::size_t i = 1; i < 3; ++i) {
        ASSERT_FALSE((*listed)[i]);
        const DirError& refused = (*listed)[i].error();
        EXPECT_EQ(refused.path, dir.path());
        EXPECT_EQ(refused.name, "IMG_\uFFFD.JPG");
        EXPECT_TRUE(refused.file);
        EXPECT_EQ(refused.message,
                  "Windows cannot read the name IMG_\uFFFD.JPG: the folder lists it twice, and that "
                  "name reaches only one of them");
    }
}

// A share's path, in each form Windows' own programs write one, stays on the share: its server and name
// are never folders of the working drive, and nothing above the share is a folder of it.
TEST(WindowsFiles, ASharesPathsStayOnTheShare) {
    const fs::path day(LR"(\\nas\footage\day1)");
    for (const wchar_t* written :
         {LR"(\\nas\footage\day1)", L"//nas/footage/day1", LR"(\\?\UNC\nas\footage\day1)",
          L"//?/UNC/nas/footage/x/../day1", LR"(\\nas\footage\..\..\day1)", LR"(\\nas\footage\.\day1)"}) {
        SCOPED_TRACE(base::utf8_path(fs::path(written)));
        EXPECT_EQ(absolute_path(written).native(), day.native());
    }
    EXPECT_EQ(absolute_path(LR"(\\nas\footage\)").native(), LR"(\\nas\footage\)");
    EXPECT_EQ(absolute_path(LR"(\\nas)").native(), LR"(\\nas)");
    EXPECT_EQ(absolute_path(LR"(\\.\Z:\cards\..\card)").native(), LR"(Z:\card)");
    EXPECT_EQ(parent_folder(day / "take 1.").native(), day.native());
    EXPECT_EQ(parent_folder(day).native(), LR"(\\nas\footage)");
    EXPECT_EQ(parent_folder(LR"(\\nas\footage)").native(), LR"(\\nas\footage)");
    EXPECT_EQ(parent_folder(LR"(\\nas\footage\)").native(), LR"(\\nas\footage\)");
    EXPECT_EQ(parent_folder(LR"(C:\)").native(), LR"(C:\)");
}

// Copies to a share land on the share: the folders below it are made there and nothing in the working
// folder; the share is a volume of its own, apart from the drive of the same host that Wine gives one serial
// number. A share that is not there is said to be unreachable, and nothing is made for it anywhere.
TEST(WindowsFiles, ASharesFilesAreOnTheShare) {
    testing::TempDir dir;
    testing::WineShare share(dir / "share", "footage");
    if (share.refused()) GTEST_SKIP() << *share.refused();
    testing::TempDir working;
    const fs::path before = fs::current_path();
    fs::current_path(working.path());
    const fs::path folder = share.root() / "day1" / "100CANON.";
    EXPECT_TRUE(create_folders(folder));
    EXPECT_TRUE(write_new(folder / "IMG_0001.JPG", "photo"));
    EXPECT_EQ(read_whole_file(dir / "share" / "day1" / "100CANON." / "IMG_0001.JPG"), "photo");
    const auto listed = list_dir(folder);
    ASSERT_TRUE(listed) << describe(listed.error());
    ASSERT_EQ(listed->size(), 1U);
    EXPECT_EQ(listed->front()->name, "IMG_0001.JPG");
    EXPECT_TRUE(volume_space(share.root() / "day1"));
    EXPECT_EQ(dead_mount_error(share.root() / "day2"), std::nullopt);
    EXPECT_EQ(device_of(share.root() / "day1"), device_of(share.root()));
    // A share's name is one in either case, as a drive letter is: two folders of it are on one drive.
    const fs::path spelt_otherwise = base::path_from_utf8(base::text::ascii_upper(base::utf8_path(share.root())));
    EXPECT_EQ(device_of(spelt_otherwise / "day1"), device_of(share.root()));
    EXPECT_NE(device_of(share.root()), device_of(dir.path()));

    const fs::path gone = share.gone() / "day1";
    EXPECT_FALSE(create_folders(gone / "100CANON"));
    EXPECT_FALSE(File::create_new(gone / "IMG_0001.JPG"));
    EXPECT_NE(dead_mount_error(gone), std::nullopt);
    EXPECT_EQ(device_of(gone), std::nullopt);
    fs::current_path(before);
    EXPECT_TRUE(fs::is_empty(working.path()));
}

// A folder written in the device form ("\\.\Z:\...") is the folder it names: listed when it is there,
// and one that is not there is no empty folder.
TEST(WindowsFiles, DeviceFormPathsNameThePathTheyHold) {
    testing::TempDir dir;
    ASSERT_TRUE(write_new(dir / "clip", "abc"));
    const fs::path device(LR"(\\.\)" + absolute_path(dir.path()).native());
    const auto listed = list_dir(device);
    ASSERT_TRUE(listed) << describe(listed.error());
    ASSERT_EQ(listed->size(), 1U);
    EXPECT_EQ(listed->front()->name, "clip");
    EXPECT_FALSE(list_dir(device / "missing"));
    EXPECT_FALSE(list_dir(device / "clip"));
    EXPECT_EQ(absolute_path(device / "clip"), absolute_path(dir / "clip"));
}

}  // namespace
}  // namespace reelwarden::platform
