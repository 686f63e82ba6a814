/*
 * Checks the account given of files that stay on a card and of folders that could not be read.
 * Files are grouped by extension or by folder below the root, and the groups are then put into one
 * sentence with a total. Unread places get sentences of their own. Names keep their raw bytes
 * while they are counted and are escaped only when shown.
 */
#include "base/left_on_card.h"

#include <gtest/gtest.h>

#include <vector>

#include "base/utf8_path.h"

namespace reelwarden::base {
namespace {

namespace fs = std::filesystem;

TEST(LeftOnCard, CountsByExtensionWhateverItsCase) {
    const std::vector<fs::path> files{"DCIM/CANONMSC/M0100.CTG",
                                      "DCIM/CANONMSC/m0101.ctg",
                                      "DCIM/100GOPRO/GX010001.THM",
                                      "DCIM/README",
                                      "DCIM/name.",
                                      path_from_utf8("DCIM/a.t\xFFx")};
    // "README" and "name." both count as having no extension. ASCII letters are raised to
    // capitals, so ".ctg" joins "CTG", while the byte FF stays as it is.
    EXPECT_EQ(extension_counts(files), (ExtensionCounts{{"", 2}, {"CTG", 2}, {"THM", 1}, {"T\xFFX", 1}}));
}

TEST(LeftOnCard, PathsBelowTheRootKeepTheirBytes) {
    EXPECT_EQ(path_below("/media/A001/AUDIO/ZOOM0001.WAV", "/media/A001"), "AUDIO/ZOOM0001.WAV");
    // A slash at the end of the root must not change the result.
    EXPECT_EQ(path_below("/media/A001/STATUS.BIN", "/media/A001/"), "STATUS.BIN");
    EXPECT_EQ(path_below(path_from_utf8("/c/\xE8t\xE8/x.dat"), "/c"), "\xE8t\xE8/x.dat");
}

TEST(LeftOnCard, Text) {
    const fs::path root = "/media/A001";
    // Puts names below the root through path_from_utf8, so that bytes that are not UTF-8 reach the
    // path.
    const auto below = [&](std::initializer_list<const char*> names) {
        std::vector<fs::path> paths;
        for (const char* name : names) paths.push_back(root / path_from_utf8(name));
        return paths;
    };
    struct Case {
        LeftOnCard left;
        const char* text;
    };
    // With one reason the sentence names it once, before the groups; with more, each reason
    // follows the total with its own count and its groups in brackets. Unread folders alone give
    // no text here. Extensions are listed by name, not by count, with files lacking one first;
    // folders go by count and then by name.
    const Case cases[] = {
        {{}, ""},
        {{.unread = {{root / "PRIVATE", "Permission denied"}}}, ""},
        {{.without_kind = below({"DCIM/M0100.CTG"})}, "1 file stays on A001, as no photo, video or audio: 1 CTG"},
        {{.without_kind = below({"a.THM", "b.THM", "a.LRV", "b.lrv", "README"})},
         "5 files stay on A001, as no photo, video or audio: 1 without extension, 2 LRV, 2 THM"},
        {{.outside_layout = below({"AUDIO/ZOOM0001.WAV", "STATUS.BIN", "MEDIAPRO.XML", "AUDIO/ZOOM0002.WAV"})},
         "4 files stay on A001, outside the camera's folders: 2 in the top folder, 2 in AUDIO"},
        // The folders with the most files first; past three, the rest together.
        {{.outside_layout = below({"T/1", "T/2", "T/3", "U/1", "U/2", "V/1", "W/1", "X/1"})},
         "8 files stay on A001, outside the camera's folders: 3 in T, 2 in U, 1 in V, 2 in 2 other folders"},
        {{.without_kind = below({"DCIM/M0100.CTG", "DCIM/M0101.CTG"}),
          .outside_layout = below({"PRIVATE/M4ROOT/THMBNL/C0001T01.JPG"})},
         "3 files stay on A001: 2 as no photo, video or audio (2 CTG), 1 outside the camera's folders (1 in "
         "PRIVATE/M4ROOT/THMBNL)"},
        {{.leading_out = below({"DCIM/100CANON/IMG_0003.JPG"})},
         "1 file stays on A001, linking out of the card: 1 in DCIM/100CANON"},
        {{.without_kind = below({"DCIM/M0100.CTG"}),
          .outside_layout = below({"MISC/notes.txt"}),
          .leading_out = below({"DCIM/100CANON/IMG_0003.JPG", "IMG_0004.JPG"})},
         "4 files stay on A001: 1 as no photo, video or audio (1 CTG), 1 outside the camera's folders (1 in MISC), "
         "2 linking out of the card (1 in the top folder, 1 in DCIM/100CANON)"},
#ifndef _WIN32  // Windows names are UTF-16: none holds bytes that are not UTF-8
        // Names that are not UTF-8 read apart, and apart from one that spells an escape.
        {{.outside_layout = below({"\xE8t\xE8/x.dat"})},
         "1 file stays on A001, outside the camera's folders: 1 in \\xE8t\\xE8"},
        {{.outside_layout = below({"caf\xE9/1", "caf\xE9/2", "caf\xE8/1", "caf\\xE9/1"})},
         "4 files stay on A001, outside the camera's folders: 2 in caf\\xE9, 1 in caf\\\\xE9, 1 in caf\\xE8"},
        {{.without_kind = below({"a.T\xE9", "b.T\xE8"})},
         "2 files stay on A001, as no photo, video or audio: 1 T\\xE8, 1 T\\xE9"},
#endif
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(left_on_card_text(c.left, root, "A001"), c.text);
    }
    // Both the total and the group's count get their comma, and the extension's odd byte is
    // escaped.
    std::vector<fs::path> many;
    for (int i = 0; i < 1234; ++i) many.push_back(root / "DCIM" / ("M" + std::to_string(i) + ".X\xFF"));
    EXPECT_EQ(left_on_card_text({.without_kind = many}, root, "A001"),
              "1,234 files stay on A001, as no photo, video or audio: 1,234 X\\xFF");
}

TEST(LeftOnCard, UnreadFoldersAreNamedWithWhy) {
    // The places come out in the order given, not sorted, each with its message word for word.
    const LeftOnCard left{.unread = {{"/c/PRIVATE", "Permission denied"}, {"/c/DCIM/101", "Input/output error"}}};
    EXPECT_EQ(unread_folders_text(left, "/c"),
              "PRIVATE can't be read: Permission denied. Its files are not copied. DCIM/101 can't be read: "
              "Input/output error. Its files are not copied.");
#ifndef _WIN32
    EXPECT_EQ(unread_folders_text({.unread = {{"/c/caf\xE9", "Permission denied"}}}, "/c"),
              "caf\\xE9 can't be read: Permission denied. Its files are not copied.");
#endif
    EXPECT_EQ(unread_folders_text({}, "/c"), "");
    // An entry no path can reach is named by its folder and its own name, which reads as one name.
    const std::string refused = "Windows cannot read the name back\\\\slash.wav: no name there can hold \\";
    // The last field, true, marks a single entry, so the ending speaks of "It" and not of "Its
    // files". The backslash in the entry's name is doubled for display, but the message is passed
    // on as it stands and not escaped again.
    EXPECT_EQ(unread_folders_text({.unread = {{"/c/AUDIO", refused, "back\\slash.wav", true}}}, "/c"),
              "AUDIO/back\\\\slash.wav can't be read: " + refused + ". It is not copied.");
}

// Where an unread folder or entry is, below the root: an entry's own name is never read as a path.
TEST(LeftOnCard, AnUnreadEntryIsPlacedByItsFolderAndItsOwnName) {
    struct Case {
        const char* path;
        const char* name;
        const char* place;
    };
    // The name is added as plain text. Joined as a path on Windows, "z:same.jpg" would replace the
    // folder because of its drive letter, and the ".." parts could climb out of it. An entry right
    // in the root shows its name alone, and backslashes stay single here.
    for (const Case& c :
         {Case{"/c/PRIVATE/M4ROOT", "", "PRIVATE/M4ROOT"}, Case{"/c/AUDIO", "back\\slash.wav", "AUDIO/back\\slash.wav"},
          Case{"/c", "IMG_0002\\..\\..\\outside\\SECRET.JPG", "IMG_0002\\..\\..\\outside\\SECRET.JPG"},
          Case{"/c", "z:same.jpg", "z:same.jpg"}}) {
        SCOPED_TRACE(c.place);
        EXPECT_EQ(unread_place({.path = c.path, .message = "m", .name = c.name}, "/c"), c.place);
    }
}

}  // namespace
}  // namespace reelwarden::base
