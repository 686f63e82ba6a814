#include "desktop/words.h"

#include <gtest/gtest.h>

#include "ui/desktop_words.h"

namespace reelwarden::desktop {
namespace {

TEST(DesktopWords, LinuxNamesItsOwnFacilities) {
    const ui::DesktopWords words;
    struct Case {
        QString word, expected;
    };
    for (const Case& c :
         {Case{words.show_in_file_manager(), "Show in File Manager"}, Case{words.move_to_trash(), "Move to Trash"},
          Case{words.trash(), "Trash"}, Case{words.to_the_trash(), "to the Trash"},
          Case{words.file_manager(), "File manager"}, Case{words.credential_store(), "system keyring"}}) {
        EXPECT_EQ(c.word, c.expected);
    }
}

}  // namespace
}  // namespace reelwarden::desktop
