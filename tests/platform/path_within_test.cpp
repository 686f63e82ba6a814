#include "platform/path_within.h"

#include <gtest/gtest.h>

#include "platform/file_names.h"

namespace reelwarden::platform {
namespace {

// By whole names, never by text: "/run/mediafiles" is not in "/run/media"; a trailing separator of the
// folder is no name of its own; case tells names apart only where the drives tell them apart.
TEST(PathWithin, ComparesWholeNamesAsTheDrivesDo) {
    struct Case {
        const char* path;
        const char* folder;
        bool within;
    };
    for (const Case& c : {Case{"/run/media", "/run/media", true}, Case{"/run/media/usb/CARD", "/run/media", true},
                          Case{"/run/media/", "/run/media", true}, Case{"/run/media/usb", "/run/media/", true},
                          Case{"/run/mediafiles", "/run/media", false}, Case{"/run", "/run/media", false},
                          Case{"/srv/run/media", "/run/media", false}, Case{"relative/a", "relative", true}}) {
        SCOPED_TRACE(std::string(c.path) + " in " + c.folder);
        EXPECT_EQ(path_within(c.path, c.folder), c.within);
    }
    EXPECT_EQ(path_within("/Card/DCIM/100CANON", "/card/dcim"), names_ignore_case);
    EXPECT_EQ(rest_within("/Card/DCIM/100CANON", "/card/dcim"),
              names_ignore_case ? std::optional<std::filesystem::path>("100CANON") : std::nullopt);
    EXPECT_EQ(
        path_within(std::filesystem::path(u8"/card/Überspielung/a"), std::filesystem::path(u8"/card/überspielung")),
        names_ignore_case);
}

// What lies below the folder, by the same names: the rest of the path, nothing for the folder itself.
TEST(PathWithin, GivesTheNamesBelowTheFolder) {
    struct Case {
        const char* path;
        const char* folder;
        std::optional<std::filesystem::path> rest;
    };
    for (const Case& c :
         {Case{"/run/media/usb/CARD", "/run/media/", "usb/CARD"}, Case{"/run/media", "/run/media/", ""},
          Case{"/run/media/usb", "/run/media", "usb"}, Case{"/run/mediafiles", "/run/media", std::nullopt},
          Case{"relative/a/b", "relative", "a/b"}}) {
        SCOPED_TRACE(std::string(c.path) + " in " + c.folder);
        EXPECT_EQ(rest_within(c.path, c.folder), c.rest);
    }
}

}  // namespace
}  // namespace reelwarden::platform
