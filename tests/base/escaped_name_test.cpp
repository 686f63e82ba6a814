#include "base/escaped_name.h"

#include <gtest/gtest.h>
#include <set>
#include <string>

#include "base/text.h"

namespace reelwarden::base {

TEST(EscapedName, UTF8NamesStayAndOthersShowTheirBytesBackslashesDoubled) {
    struct Case {
        std::string name, shown;
    } cases[] = {
        {"2024/05 May/été.jpg", "2024/05 May/été.jpg"},
        {"A\\B/C.mov", "A\\\\B/C.mov"},  // a UTF-8 name's backslash is doubled too
        {"caf\\xE9.jpg", "caf\\\\xE9.jpg"},
        {"a/b\\", "a/b\\\\"},
        {"2024/05 May/\xE9t\xE9.jpg", "2024/05 May/\\xE9t\\xE9.jpg"},
        {"Bad\xE9"
         "dir/clip.mov",
         "Bad\\xE9dir/clip.mov"},  // only the component that is not UTF-8 changes
        {"a\\b\xFF", "a\\\\b\\xFF"},
        {"\xC3", "\\xC3"},                            // a sequence cut short
        {"\xC0\xAF", "\\xC0\\xAF"},                   // an overlong "/"
        {"\xED\xA0\x80.wav", "\\xED\\xA0\\x80.wav"},  // an encoded surrogate
        {"\xE9t\xE9_été.jpg", "\\xE9t\\xE9_été.jpg"},
        // Control characters, which would split a line or not be seen, as their bytes.
        {"nl\nname.JPG", "nl\\x0Aname.JPG"},
        {"ctl\x01.JPG", "ctl\\x01.JPG"},
        {"tab\tdel\x7F/cr\r", "tab\\x09del\\x7F/cr\\x0D"},
        {"next\xC2\x85line\xC2\x9F\xC2\xA0.wav", "next\\xC2\\x85line\\xC2\\x9F\xC2\xA0.wav"},  // C1, not U+00A0
        {"\x01\xE9\\", "\\x01\\xE9\\\\"},
        {"", ""},
        {"/", "/"},
    };
    for (const auto& c : cases) EXPECT_EQ(escaped_name(c.name), c.shown) << c.shown;
}

TEST(EscapedName, NoTwoNamesReadTheSame) {
    // Each pair once showed as "\uFFFDt\uFFFD.jpg" or alike; names holding an escape as text are among them,
    // UTF-8 ones too (a real "caf\xE9.jpg" once read as the Latin-1 one).
    const std::string names[] = {
        "\xE9t\xE9.jpg", "\xE8t\xE8.jpg", "\xE9t\xE8.jpg", "\\xE9t\xE9.jpg", "\\\xE9t\xE9.jpg", "\x5C\x78\x45\x39\xFF",
        "\\xFF\xFF",     "\xFF\\xFF",     "caf\xE9.jpg",   "caf\\xE9.jpg",   "caf\\\\xE9.jpg",  "caf\\\xE9.jpg",
        "a\nb",          "a\\x0Ab",       "a\x0A",         "a\xC2\x85",     "a\\xC2\\x85",
    };
    std::set<std::string> shown;
    for (const std::string& name : names) {
        const std::string text = escaped_name(name);
        EXPECT_TRUE(text::is_valid_utf8(text)) << text;
        EXPECT_TRUE(shown.insert(text).second) << text << " is shown for two names";
    }
}

TEST(EscapedName, PathsAsTheirNames) {
#ifdef _WIN32
    // Windows names are UTF-16: a lone surrogate is what UTF-8 cannot hold there.
    EXPECT_EQ(escaped_path(std::filesystem::path(L"C:\\card\\a\xD800.jpg")), "C:\\card\\a\\uD800.jpg");
    EXPECT_EQ(escaped_path(std::filesystem::path(L"C:\\card\\a\xDC01\xD83D\xDE00.jpg")), "C:\\card\\a\\uDC01😀.jpg");
    EXPECT_EQ(escaped_path(std::filesystem::path(L"C:\\card\\été.jpg")), "C:\\card\\été.jpg");
    // Control characters (a Linux drive's names reached through a share) as their UTF-8 bytes, as on Linux.
    EXPECT_EQ(escaped_path(std::filesystem::path(L"C:\\card\\nl\nx\x85\x01.jpg")), "C:\\card\\nl\\x0Ax\\xC2\\x85\\x01.jpg");
    // A record keeps them, and writes what UTF-8 cannot hold escaped.
    EXPECT_EQ(record_path(std::filesystem::path(L"C:\\card\\nl\nx\x85.jpg")), "C:\\card\\nl\nx\u0085.jpg");
    EXPECT_EQ(record_path(std::filesystem::path(L"C:\\card\\a\xD800.jpg")), "C:\\card\\a\\uD800.jpg");
#else
    EXPECT_EQ(escaped_path("/media/card/\xE9t\xE9.jpg"), "/media/card/\\xE9t\\xE9.jpg");
    EXPECT_EQ(escaped_path("/media/card/été.jpg"), "/media/card/été.jpg");
    EXPECT_EQ(escaped_path("/media/nl\ncard/ctl\x01.jpg"), "/media/nl\\x0Acard/ctl\\x01.jpg");
    // A record keeps control characters, and writes what UTF-8 cannot hold escaped.
    EXPECT_EQ(record_path("/media/nl\ncard/ctl\x01\xE9.jpg"), "/media/nl\ncard/ctl\x01\\xE9.jpg");
#endif
}

}  // namespace reelwarden::base
