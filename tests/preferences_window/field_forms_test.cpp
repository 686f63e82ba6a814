/*
 * Checks the pairs of shown and read that carry a setting to a field's text or index and back.
 * read also gets the stored value, which lets a folder that was not edited keep bytes the text
 * cannot show, and lets unreadable numbers leave the setting alone.
 */
#include "preferences_window/field_forms.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace reelwarden::preferences_window::forms {
namespace {

using settings::StoredPath;

TEST(FieldForms, AFolderShownUnchangedKeepsItsBytesAndAnEmptyTextIsTheDefault) {
    // A lone E9 byte is not valid UTF-8, so the field shows U+FFFD in its place and the text
    // cannot be turned back into the path.
    const StoredPath latin1(std::filesystem::path("/srv/cache \xE9t\xE9"));
    EXPECT_EQ(Folder::shown(latin1), "/srv/cache \uFFFDt\uFFFD");
    EXPECT_EQ(Folder::shown(std::nullopt), "");
    struct Case {
        const char* shown;
        std::optional<StoredPath> stored, expected;
    };
    // Text that matches what the stored path shows, apart from outer spaces, returns the stored
    // path; other text is a new path, and blank text clears it.
    for (const Case& c :
         {Case{"/srv/cache \uFFFDt\uFFFD", latin1, latin1}, Case{" /srv/cache \uFFFDt\uFFFD\t", latin1, latin1},
          Case{"/srv/other ", latin1, StoredPath("/srv/other")}, Case{"  ", latin1, std::nullopt},
          Case{"", std::nullopt, std::nullopt}, Case{" /srv/new", std::nullopt, StoredPath("/srv/new")}}) {
        SCOPED_TRACE(c.shown);
        const std::optional<StoredPath> read = Folder::read(c.shown, c.stored);
        ASSERT_EQ(read.has_value(), c.expected.has_value());
        if (read) {
            EXPECT_EQ(read->native(), c.expected->native());  // the bytes themselves, not an equal path
        }
    }
}

TEST(FieldForms, TextsAreStoredTrimmedAndNumbersShowInDecimal) {
    EXPECT_EQ(TrimmedText::read(" CARD*;X \t", "stored"), "CARD*;X");
    EXPECT_EQ(Megabytes::shown(4194303), "4194303");
    EXPECT_EQ(Megabytes::read(Megabytes::shown(2048), 100), 2048u);
    EXPECT_EQ(Days::read("x", 9), 9u);
    EXPECT_EQ(VerificationChoice::shown(settings::Verification::Source), 1);
    // An index outside the choice gives the fixed fallback, not the stored Transfer.
    EXPECT_EQ(VerificationChoice::read(9, settings::Verification::Transfer),
              settings::Verification::SourceAndDestination);
    EXPECT_EQ(LineCount::read(LineCount::shown(2), 3), 2);
}

}  // namespace
}  // namespace reelwarden::preferences_window::forms
