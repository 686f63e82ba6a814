// Files moved into the Trash of a private home, and into the Trash of another volume (as root).
#include "desktop/trash.h"

#include <gtest/gtest.h>

#include <sys/mount.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "support/test_support.h"

namespace reelwarden::desktop {
namespace {

namespace fs = std::filesystem;

class TrashTest : public ::testing::Test {
protected:
    void SetUp() override { fs::create_directories(dir / "home" / ".local" / "share"); }

    testing::TempDir dir;
    testing::EnvGuard home{"HOME", (dir / "home").string()};
    testing::EnvGuard data{"XDG_DATA_HOME", (dir / "home" / ".local" / "share").string()};
};

TEST_F(TrashTest, AFileOfTheHomeVolumeGoesToTheUsersTrash) {
    const fs::path file = dir / "A001.MOV";
    std::ofstream(file) << "clip";
    ASSERT_TRUE(move_to_trash(file)) << "the Trash refused the file";
    EXPECT_FALSE(fs::exists(file));
    const fs::path trash = dir / "home" / ".local" / "share" / "Trash";
    EXPECT_TRUE(fs::is_regular_file(trash / "files" / "A001.MOV"));
    EXPECT_TRUE(fs::is_regular_file(trash / "info" / "A001.MOV.trashinfo"));
}

TEST_F(TrashTest, AFileOfAnotherVolumeGoesToThatVolumesTrash) {
    if (!testing::running_as_root()) GTEST_SKIP() << "mounting a tmpfs needs root";
    const fs::path mount = dir / "volume";
    fs::create_directories(mount);
    ASSERT_EQ(::mount("tmpfs", mount.c_str(), "tmpfs", 0, "size=1m"), 0);
    struct Unmount {
        fs::path where;
        ~Unmount() { ::umount2(where.c_str(), MNT_DETACH); }
    } unmount{mount};
    const fs::path file = mount / "B002.JPG";
    std::ofstream(file) << "photo";
    ASSERT_TRUE(move_to_trash(file));
    const fs::path trash = mount / (".Trash-" + std::to_string(::getuid()));
    EXPECT_TRUE(fs::is_regular_file(trash / "files" / "B002.JPG"));
    EXPECT_NE(testing::read_file(trash / "info" / "B002.JPG.trashinfo").find("\nPath=B002.JPG\n"), std::string::npos)
        << "a volume's Trash lists the file relative to the volume";
    EXPECT_FALSE(fs::exists(dir / "home" / ".local" / "share" / "Trash" / "files" / "B002.JPG"));
}

// The Path= of an info file, decoded as a file manager decodes it (percent escapes to bytes), by Python's
// urllib rather than by this program.
std::string restored_path(const fs::path& info) {
    const std::string command =
        "python3 -c \"import sys, urllib.parse\n"
        "for line in open(sys.argv[1], 'rb').read().split(b'\\n'):\n"
        "    if line.startswith(b'Path='): "
        "sys.stdout.buffer.write(urllib.parse.unquote_to_bytes(line[5:].decode('ascii')))\" '" +
        info.native() + "'";
    std::string out;
    if (std::FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[512];
        for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
        pclose(pipe);
    }
    return out;
}

// A name that is not UTF-8 (Latin-1 here) moves as its own bytes, a second file of that name beside it,
// and each info file leads back to its file's place as a file manager restores it.
TEST_F(TrashTest, ANameThatIsNotUtf8MovesAndIsRestoredToItsPlace) {
    if (!testing::have_program("python3")) GTEST_SKIP() << "python3 decodes the info files";
    const fs::path file = dir / "caf\xE9 1.MOV";
    const fs::path trash = dir / "home" / ".local" / "share" / "Trash";
    for (const char* content : {"first", "second"}) {
        std::ofstream(file) << content;
        const auto moved = move_to_trash(file);
        ASSERT_TRUE(moved) << moved.error();
        EXPECT_FALSE(fs::exists(file));
    }
    const std::string info = testing::read_file(trash / "info" / "caf\xE9 1.MOV.trashinfo");
    EXPECT_TRUE(info.starts_with("[Trash Info]\nPath=" + dir.path().native() + "/caf%E9%201.MOV\nDeletionDate="))
        << info;
    for (const auto& [name, content] : {std::pair{"caf\xE9 1.MOV", "first"}, std::pair{"caf\xE9 1.MOV.2", "second"}}) {
        SCOPED_TRACE(name);
        const std::string place = restored_path(trash / "info" / (std::string(name) + ".trashinfo"));
        ASSERT_EQ(place, file.native());
        fs::rename(trash / "files" / name, place);
        EXPECT_EQ(testing::read_file(file), content);
        fs::remove(file);
    }
}

// A name too long to take ".trashinfo" after it once could not be moved at all: its name in the Trash is
// shortened, keeping its extension and whole characters, and its info file still leads back to it.
TEST_F(TrashTest, ALongNameIsShortenedInTheTrashAndRestoredToItsPlace) {
    if (!testing::have_program("python3")) GTEST_SKIP() << "python3 decodes the info files";
    const fs::path trash = dir / "home" / ".local" / "share" / "Trash";
    struct Case {
        std::string name;
        std::vector<std::string> in_trash;  // the names of two moves of it, first and second
    };
    const std::string e_acute = "\xC3\xA9";
    std::string accented;  // 120 "é", 240 bytes
    for (int i = 0; i < 120; ++i) accented += e_acute;
    const Case cases[] = {
        {std::string(241, 'A') + ".MOV", {std::string(241, 'A') + ".MOV", std::string(239, 'A') + ".MOV.2"}},
        {std::string(251, 'B') + ".MOV", {std::string(241, 'B') + ".MOV", std::string(239, 'B') + ".MOV.2"}},
        {std::string(255, 'C'), {std::string(245, 'C'), std::string(243, 'C') + ".2"}},
        {"xy" + accented + ".JPG",
         {"xy" + accented.substr(0, 238) + ".JPG", "xy" + accented.substr(0, 236) + ".JPG.2"}},
        {"caf\xE9 " + std::string(250, 'D'),
         {"caf\xE9 " + std::string(240, 'D'), "caf\xE9 " + std::string(238, 'D') + ".2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.size());
        const fs::path file = dir / c.name;
        for (const std::string& in_trash : c.in_trash) {
            std::ofstream(file) << in_trash;
            const auto moved = move_to_trash(file);
            ASSERT_TRUE(moved) << moved.error();
            EXPECT_FALSE(fs::exists(file));
            EXPECT_LE(in_trash.size() + std::string_view(".trashinfo").size(), 255U);
            ASSERT_TRUE(fs::is_regular_file(trash / "files" / in_trash)) << in_trash;
        }
        for (const std::string& in_trash : c.in_trash) {
            const fs::path info = trash / "info" / (in_trash + ".trashinfo");
            ASSERT_EQ(restored_path(info), file.native());
            fs::rename(trash / "files" / in_trash, file);
            EXPECT_EQ(testing::read_file(file), in_trash);
            fs::remove(info);
            fs::remove(file);
        }
    }
}

TEST_F(TrashTest, AMissingFileFailsWithTheReason) {
    const auto moved = move_to_trash(dir / "nothing.JPG");
    ASSERT_FALSE(moved);
    EXPECT_FALSE(moved.error().empty());
}

}  // namespace
}  // namespace reelwarden::desktop
