/*
 * Checks the classification of single code points, case conversion of UTF-8 strings, and decoding
 * and encoding between UTF-8 and UTF-32. Non-ASCII text is written as escapes, so the tests do not
 * depend on the encoding of the source.
 */
#include "base/unicode.h"
#include "platform/unicode_case.h"

#include <gtest/gtest.h>

using namespace reelwarden::platform::unicode;

TEST(Unicode, Classification) {
    EXPECT_TRUE(is_alphanumeric(U'a'));
    EXPECT_TRUE(is_alphanumeric(U'\u00E9'));  // é
    EXPECT_TRUE(is_alphanumeric(U'\u65E5'));  // 日
    EXPECT_TRUE(is_alphanumeric(U'\u0663'));  // Arabic-Indic three
    EXPECT_FALSE(is_alphanumeric(U'?'));
    EXPECT_FALSE(is_alphanumeric(U'_'));
    // Lies above U+FFFF, so it has to be handled as one 32-bit code point.
    EXPECT_FALSE(is_alphanumeric(U'\U0001F3AC'));  // clapper board
    EXPECT_TRUE(is_space(U' '));
    EXPECT_TRUE(is_space(U'\u3000'));
    EXPECT_TRUE(is_lower(U'a'));
    EXPECT_TRUE(is_lower(U'\u00DF'));  // ß
    EXPECT_TRUE(is_lower(U'\u03C3'));  // σ
    EXPECT_FALSE(is_lower(U'A'));
    EXPECT_FALSE(is_lower(U'\u00C9'));  // É
    EXPECT_FALSE(is_lower(U'1'));
}

TEST(Unicode, LowerCaseAndRoundTrip) {
    EXPECT_EQ(to_lower("C0001.MXF"), "c0001.mxf");
    // Σ becomes the ordinary σ, not the word-final ς.
    EXPECT_EQ(to_lower("\xC3\x89TAPE \xCE\xA3"), "\xC3\xA9tape \xCF\x83");  // ÉTAPE Σ
    EXPECT_EQ(to_upper("\xC3\xA9tape.mov"), "\xC3\x89TAPE.MOV");
    EXPECT_EQ(reelwarden::base::unicode::encode(reelwarden::base::unicode::decode("a\xF0\x9F\x8E\xAC\xE6\x97\xA5")),
              "a\xF0\x9F\x8E\xAC\xE6\x97\xA5");
    // The byte FF occurs nowhere in valid UTF-8; it turns into U+FFFD and the x before it is kept.
    EXPECT_EQ(reelwarden::base::unicode::decode("x\xFF"), (std::u32string{U'x', U'\uFFFD'}));
}
