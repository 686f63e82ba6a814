#include "base/stored_text.h"

#include <gtest/gtest.h>
#include <set>

#include "base/text.h"

using namespace reelwarden;
using namespace reelwarden::base;

using namespace std::string_literals;

TEST(StoredText, UnicodeNamesStayAsTheyAreAndOthersReadBackToTheirBytes) {
    struct Case {
        std::string bytes, stored;
    };
    const Case cases[] = {
        {"", ""},
        {"/media/card/DCIM", "/media/card/DCIM"},
        {"caf\xC3\xA9 100%.jpg", "caf\xC3\xA9 100%.jpg"},  // UTF-8: '%' too stays as it is
        {"%E9", "%E9"},
        {"/media/Bad\xE9"
         "dir",
         "\0/media/Bad%E9dir"s},
        {"\xE9t\xE9 100%.jpg", "\0%E9t%E9 100%25.jpg"s},
        {"caf\xC3\xA9\xFF", "\0caf\xC3\xA9%FF"s},  // valid sequences beside a bad byte stay text
        {"\xED\xA0\x80", "\0%ED%A0%80"s},          // a surrogate is no UTF-8
        {"cut\xE2\x80", "\0cut%E2%80"s},           // nor a sequence cut short
        {"a\0b"s, "\0a%00b"s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(text::to_display(c.bytes));
        const std::string stored = stored_text(c.bytes);
        EXPECT_EQ(stored, c.stored);
        EXPECT_TRUE(text::is_valid_utf8(stored));
        EXPECT_EQ(bytes_of_stored_text(stored), c.bytes);
    }
}

TEST(StoredText, NamesThatLookAlikeAsTextStayApart) {
    const std::string names[] = {"IMG\xE9.JPG",  "IMG\xE8.JPG",   "IMG\xEF\xBF\xBD.JPG", "IMG%E9.JPG",
                                 "IMG%25E9.JPG", "\0IMG%E9.JPG"s, "IMG\xE9%.JPG"};
    std::set<std::string> stored;
    for (const std::string& name : names) stored.insert(stored_text(name));
    EXPECT_EQ(stored.size(), std::size(names));
}

TEST(StoredText, MalformedEscapesReadAsNothing) {
    // Lower-case hex is not the form written: read, it would give "\xE9" a second stored text.
    for (const std::string& text : {"\0%E"s, "\0%"s, "\0%G1"s, "\0a%0"s, "\0a\0b"s, "\0%e9"s}) {
        SCOPED_TRACE(text::to_display(text));
        EXPECT_EQ(bytes_of_stored_text(text), std::nullopt);
    }
}

TEST(StoredText, PercentEscapesOnlyWhatTextCannotHold) {
    EXPECT_EQ(percent_escaped("A001/IMG\xE9.JPG"), "A001/IMG%E9.JPG");
    EXPECT_EQ(percent_escaped("50%/caf\xC3\xA9"), "50%25/caf\xC3\xA9");
}
