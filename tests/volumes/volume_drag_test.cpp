/*
 * Checks the text that stands for a dragged volume: volume_drag_text puts a prefix before the
 * path, and volume_drag_folder gives the path back, or nullopt when the prefix is missing or no
 * folder is there.
 */
#include "volumes/volume_drag.h"

#include <gtest/gtest.h>

#include "support/test_support.h"

namespace fs = std::filesystem;
using reelwarden::volumes::volume_drag_folder;
using reelwarden::volumes::volume_drag_text;

TEST(VolumeDrag, OnlyAnExistingFolderIsTaken) {
    reelwarden::testing::TempDir dir;
    fs::create_directories(dir / "card/DCIM");
    reelwarden::testing::write_file(dir / "file.txt", "x");
    // A link to a folder is taken and comes back as the link's own path, not as its target.
    fs::create_directory_symlink(dir / "card", dir / "link");
    // The target is never made: the link itself exists, but following it finds no folder.
    fs::create_directory_symlink(dir / "gone", dir / "dangling");
    struct Case {
        std::string text;
        std::optional<fs::path> folder;
    } cases[] = {
        {volume_drag_text(dir / "card"), dir / "card"},
        {volume_drag_text(dir / "link"), dir / "link"},
        {volume_drag_text(dir / "dangling"), std::nullopt},
        {volume_drag_text(dir / "file.txt"), std::nullopt},
        {volume_drag_text(dir / "missing"), std::nullopt},
        {"reelwarden-volume:", std::nullopt},
        {"reelwarden-cloud:acc", std::nullopt},
        {(dir / "card").string(), std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(volume_drag_folder(c.text), c.folder);
    }
    EXPECT_EQ(volume_drag_text("/media/CARD"), "reelwarden-volume:/media/CARD");
}
