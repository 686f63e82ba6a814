/*
 * Pins down how single tag values are read: numbers and texts taken from a JSON object by key, and
 * the plain text parsers for decimals, image sizes, unsigned numbers and Base64. The shared rule
 * is that a value which doesn't fit gives nullopt, with no exception and no partial result. The
 * tests need no exiftool process and share no state.
 */
#include "exiftool/tag_values.h"

#include <cmath>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

using namespace reelwarden;
using namespace reelwarden::exiftool;
using nlohmann::json;

TEST(TagValues, NumbersFromNumbersAndNumericTexts) {
    // Only JSON numbers and texts that are wholly a number count. Spaces around the text are
    // dropped, so " 12.5 " gives 12.5, while true is not taken as 1 and a list of one number is
    // not unwrapped.
    const json tags = {{"int", 48000},   {"float", 29.97}, {"text", " 12.5 "},
                       {"word", "fast"}, {"flag", true},   {"list", json::array({1})}};
    EXPECT_EQ(json_map_get(tags, "int"), 48000.0);
    EXPECT_EQ(json_map_get(tags, "float"), 29.97);
    EXPECT_EQ(json_map_get(tags, "text"), 12.5);
    EXPECT_EQ(json_map_get(tags, "word"), std::nullopt);
    EXPECT_EQ(json_map_get(tags, "flag"), std::nullopt);
    EXPECT_EQ(json_map_get(tags, "list"), std::nullopt);
    EXPECT_EQ(json_map_get(tags, "missing"), std::nullopt);
}

// Found by fuzzing: from_chars reads these words as numbers, which no tag value is.
TEST(TagValues, InfinitiesAndNotANumberAreNoDecimals) {
    for (const char* text : {"nan", "NAN", "-nan", "inf", "+inf", "-Infinity", "nan(1)"}) {
        SCOPED_TRACE(text);
        EXPECT_EQ(parse_decimal(text), std::nullopt);
        // The same words must also be refused when they arrive as a tag's text, since a NaN passed
        // on as a sample rate would make every later comparison with it false.
        EXPECT_EQ(json_map_get(json{{"SampleRate", text}}, "SampleRate"), std::nullopt);
    }
}

TEST(TagValues, TextsFromStringsAndNumbersOnly) {
    // A text of nothing but white space counts as absent, so callers never get an empty name from
    // "blank".
    const json tags = {{"name", "  Cam A "}, {"blank", " \t"}, {"sixty", 60},     {"minus", -1},
                       {"half", 1.5},        {"flag", true},   {"none", nullptr}, {"list", json::array({"a"})}};
    EXPECT_EQ(json_map_get_string(tags, "name"), "Cam A");
    EXPECT_EQ(json_map_get_string(tags, "blank"), std::nullopt);
    EXPECT_EQ(json_map_get_string(tags, "sixty"), "60");
    EXPECT_EQ(json_map_get_string(tags, "minus"), "-1");
    EXPECT_EQ(json_map_get_string(tags, "half"), "1.5");
    for (const char* key : {"flag", "none", "list", "missing"})
        EXPECT_EQ(json_map_get_string(tags, key), std::nullopt) << key;
}

TEST(TagValues, ImageSizes) {
    using Size = std::optional<std::pair<std::uint32_t, std::uint32_t>>;
    struct Case {
        std::string_view text;
        Size size;
    };
    // The separator is one lower-case x or one space, and text after a second number and a space
    // is ignored. 4294967296 is one more than 32 bits hold and must fail, not wrap to 0.
    const Case cases[] = {
        {"1920x1080", std::pair(1920u, 1080u)},
        {"1920 1080", std::pair(1920u, 1080u)},
        {"+640x480 extra", std::pair(640u, 480u)},
        {"1920X1080", std::nullopt},
        {"x1080", std::nullopt},
        {"1920xx1080", std::nullopt},
        {"1920", std::nullopt},
        {"4294967296x1", std::nullopt},
        {"-1x2", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(parse_image_size(c.text), c.size) << c.text;
}

TEST(TagValues, UnsignedTexts) {
    struct Case {
        std::string_view text;
        std::optional<std::uint32_t> value;
    };
    // Unlike an image size, the whole text has to be the number: "1 2" fails. A leading plus is
    // allowed, but not alone.
    for (const Case& c : {Case{"171", 171u}, Case{"+16", 16u}, Case{"4294967295", 4294967295u}, Case{"4294967296", {}},
                          Case{"-1", {}}, Case{"+", {}}, Case{"1 2", {}}, Case{"", {}}})
        EXPECT_EQ(parse_u32(c.text), c.value) << c.text;
}

TEST(TagValues, Base64) {
    struct Case {
        std::string_view text;
        std::optional<std::string> bytes;
    };
    // "/9j/" holds the values 63, 61, 35, 63, which join to FF D8 FF; "4A==" adds the single byte
    // E0. Results with a zero byte inside need an explicit length, or the string would end there.
    const Case cases[] = {
        {"", ""},
        {"/9j/4A==", std::string("\xFF\xD8\xFF\xE0")},
        {"/9j/4AA=", std::string("\xFF\xD8\xFF\xE0\0", 5)},
        {"/9j/4AAQ", std::string("\xFF\xD8\xFF\xE0\0\x10", 6)},
        {"+/+/", std::string("\xFB\xFF\xBF")},
        {"/9j", std::nullopt},       // not whole groups
        {"/9j/4A=A", std::nullopt},  // padding inside
        {"/9==4AAQ", std::nullopt},  // padding before the end
        {"/9j/4A#=", std::nullopt},
        {"/9j/ 4AA", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(decode_base64(c.text), c.bytes);
    }
}
