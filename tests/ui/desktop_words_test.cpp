/*
 * Checks that each word the QML-facing object gives is the platform constant of the same meaning,
 * so that a caption in a window can't drift from the text the platform layer defines.
 */
#include "ui/desktop_words.h"

#include <gtest/gtest.h>

#include "desktop/qt_text.h"
#include "platform/credentials.h"
#include "platform/desktop_words.h"

namespace reelwarden::ui {
namespace {

// QML reads the platform's own words, each under its name.
TEST(DesktopWords, QmlReadsThePlatformsWords) {
    const DesktopWords words;
    struct Case {
        QString word;
        std::string_view expected;
    };
    for (const Case& c :
         {Case{words.show_in_file_manager(), platform::show_in_file_manager_label},
          Case{words.move_to_trash(), platform::move_to_trash_label}, Case{words.trash(), platform::trash_name},
          Case{words.to_the_trash(), platform::to_the_trash_words},
          Case{words.file_manager(), platform::file_manager_name},
          Case{words.credential_store(), platform::credential_store_name}}) {
        SCOPED_TRACE(std::string(c.expected));
        // The platform's words are string views, so qt_text turns the expected one into a QString
        // before the two are compared.
        EXPECT_EQ(c.word, desktop::qt_text(c.expected));
    }
}

}  // namespace
}  // namespace reelwarden::ui
