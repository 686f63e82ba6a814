/*
 * Checks that text::to_display returns valid UTF-8 unchanged and replaces bad bytes, and that
 * text::is_valid_utf8 agrees on which inputs were bad.
 */
#include "text.h"

#include <gtest/gtest.h>

using namespace reelwarden;

TEST(DisplayText, ReplacesInvalidBytes) {
    struct Case { std::string_view input, expected; bool valid; };
    // Replacement goes byte by byte, not by sequence: the three-byte surrogate becomes three
    // U+FFFD marks.
    const Case cases[] = {
        {"plain", "plain", true},
        {"caf\xC3\xA9", "caf\xC3\xA9", true},
        {"bad\xFF", "bad\xEF\xBF\xBD", false},
        {"\xC0\xAF", "\xEF\xBF\xBD\xEF\xBF\xBD", false},          // overlong "/"
        {"\xED\xA0\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD", false},  // surrogate
        {"\xF0\x9F\x8E\xAC", "\xF0\x9F\x8E\xAC", true},           // four bytes
        {"cut\xE2\x80", "cut\xEF\xBF\xBD\xEF\xBF\xBD", false},   // truncated at the end
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.input);
        EXPECT_EQ(text::to_display(c.input), c.expected);
        EXPECT_EQ(text::is_valid_utf8(c.input), c.valid);
    }
}
