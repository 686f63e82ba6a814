#include "base/text.h"

#include <gtest/gtest.h>

#include "base/ascii.h"

using namespace reelwarden;
using namespace reelwarden::base;

TEST(DisplayText, ReplacesInvalidBytes) {
    struct Case {
        std::string_view input, expected;
        bool valid;
    };
    const Case cases[] = {
        {"plain", "plain", true},
        {"caf\xC3\xA9", "caf\xC3\xA9", true},
        {"bad\xFF", "bad\xEF\xBF\xBD", false},
        {"\xC0\xAF", "\xEF\xBF\xBD\xEF\xBF\xBD", false},                  // overlong "/"
        {"\xED\xA0\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD", false},  // surrogate
        {"\xF0\x9F\x8E\xAC", "\xF0\x9F\x8E\xAC", true},                   // four bytes
        {"cut\xE2\x80", "cut\xEF\xBF\xBD\xEF\xBF\xBD", false},            // truncated at the end
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.input);
        EXPECT_EQ(text::to_display(c.input), c.expected);
        EXPECT_EQ(text::is_valid_utf8(c.input), c.valid);
    }
}

TEST(DisplayText, AsciiCaseOnly) {
    EXPECT_TRUE(text::equal_ignoring_ascii_case("Clip.XML", "clip.xml"));
    EXPECT_FALSE(text::equal_ignoring_ascii_case("\xC3\x89", "\xC3\xA9"));  // É and é differ beyond ASCII
    EXPECT_FALSE(text::equal_ignoring_ascii_case("ab", "abc"));
    // Only A to Z and a to z change; "@[`{" sit right beside them, and the bytes of other letters stay.
    EXPECT_EQ(text::ascii_lower("A001_C003.MXF @[`{ \xC3\x89"), "a001_c003.mxf @[`{ \xC3\x89");
    EXPECT_EQ(text::ascii_upper("a001_c003.mxf @[`{ \xC3\xA9"), "A001_C003.MXF @[`{ \xC3\xA9");
    EXPECT_EQ(text::ascii_lower(std::string_view("Z\0a", 3)), std::string_view("z\0a", 3));
}

// Bytes, UTF-16 and code points go through the same rule: only A to Z and a to z are letters that change
// case, and a byte past ASCII (negative as a char) is none, whatever its width.
TEST(DisplayText, OneCharactersAsciiClassAndCaseAtEveryWidth) {
    static_assert(ascii::lower('Q') == 'q' && ascii::upper(L'q') == L'Q' && ascii::upper(U'z') == U'Z');
    static_assert(ascii::lower('@') == '@' && ascii::lower('[') == '[' && ascii::upper('`') == '`');
    static_assert(ascii::upper('{') == '{' && ascii::lower('\xC9') == '\xC9' && ascii::upper(L'\u00E9') == L'\u00E9');
    static_assert(ascii::upper(U'\uFF41') == U'\uFF41');  // a fullwidth letter is not ASCII
    static_assert(ascii::is_letter('a') && ascii::is_letter(L'Z') && !ascii::is_letter('@') && !ascii::is_letter('['));
    static_assert(!ascii::is_letter('`') && !ascii::is_letter('{') && !ascii::is_letter('\xE9'));
    static_assert(!ascii::is_letter(U'\u00C9') && !ascii::is_letter(static_cast<unsigned char>(0xC1)));
    static_assert(ascii::is_digit('0') && ascii::is_digit(L'9') && !ascii::is_digit('/') && !ascii::is_digit(':'));
    static_assert(!ascii::is_digit(U'\u00B9') && !ascii::is_digit(U'\uFF11'));  // superscript and fullwidth one
    static_assert(ascii::is_alphanumeric('7') && ascii::is_alphanumeric('k') && !ascii::is_alphanumeric('_'));
    SUCCEED();
}

TEST(DisplayText, TrimRemovesUnicodeWhiteSpaceAtBothEnds) {
    struct Case {
        std::string_view input, expected;
    };
    const Case cases[] = {
        {"  plain\t\n", "plain"},
        {"\xC2\xA0"
         "inner space\xE2\x80\x83",
         "inner space"},  // no-break space, em space
        {"\xE3\x80\x80"
         "x"
         "\xE2\x80\xA9",
         "x"},  // ideographic space, paragraph separator
        {"caf\xC3\xA9 ", "caf\xC3\xA9"},
        {" \xFF ", "\xFF"},  // invalid bytes are not white space
        {"\xE2\x80\x8B"
         "x",
         "\xE2\x80\x8B"
         "x"},  // zero-width space is not White_Space
        {"   ", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.input);
        EXPECT_EQ(text::trim(c.input), c.expected);
    }
}
