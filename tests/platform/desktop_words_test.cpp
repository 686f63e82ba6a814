/*
 * Checks that the words for the desktop's own facilities fit the system the program is built for,
 * with the wording of both systems in one table and a compile-time constant to pick the column.
 */
#include "platform/desktop_words.h"

#include <gtest/gtest.h>

#include <string_view>

#include "platform/credentials.h"

namespace reelwarden::platform {
namespace {

#ifdef _WIN32
constexpr bool windows_build = true;
#else
// Every build that isn't for Windows is held to the Linux column.
constexpr bool windows_build = false;
#endif

TEST(DesktopWords, NameThisSystemsOwnFacilities) {
    struct Case {
        // The word is the value under test; the two after it are what it must be on each system.
        std::string_view facility, word, on_linux, on_windows;
    };
    for (const Case& c : {
             Case{"reveal command", platform::show_in_file_manager_label, "Show in File Manager", "Show in Explorer"},
             Case{"delete command", platform::move_to_trash_label, "Move to Trash", "Move to Recycle Bin"},
             Case{"bin", platform::trash_name, "Trash", "Recycle Bin"},
             Case{"where deleted files went", platform::to_the_trash_words, "to the Trash", "to the Recycle Bin"},
             Case{"file manager", platform::file_manager_name, "File manager", "Explorer"},
             Case{"credential store", platform::credential_store_name, "system keyring", "Windows Credential Manager"},
         }) {
        // Names the row in a failure, as the loop checks all rows on the same line.
        SCOPED_TRACE(c.facility);
        EXPECT_EQ(c.word, windows_build ? c.on_windows : c.on_linux);
    }
}

}  // namespace
}  // namespace reelwarden::platform
