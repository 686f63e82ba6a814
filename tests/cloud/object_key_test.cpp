#include "cloud/object_key.h"

#include <gtest/gtest.h>

#include <set>

namespace reelwarden::cloud {
namespace {

// One rule for every name: each byte outside UTF-8 and each "%" is escaped, so every name has a key of its
// own that reads back to its bytes; a UTF-8 name without "%" keeps its text.
TEST(ObjectKey, EscapesEveryNameByOneRule) {
    struct Case {
        std::string_view name, key;
    };
    const Case cases[] = {
        {"IMG_0001.JPG", "IMG_0001.JPG"},
        {"A001 é+clip~1.mov", "A001 é+clip~1.mov"},
        {"100%.jpg", "100%25.jpg"},
        {"IMG%E9.JPG", "IMG%25E9.JPG"},
        {"", ""},
        {"IMG\xe9.JPG", "IMG%E9.JPG"},
        {"IMG\xe8.JPG", "IMG%E8.JPG"},
        {"\xe9t\xe9.jpg", "%E9t%E9.jpg"},
        {"100%\xe9.jpg", "100%25%E9.jpg"},
        {"é\xff", "é%FF"},
        {"cut\xc3", "cut%C3"},
        {"\xed\xa0\x80.wav", "%ED%A0%80.wav"},  // a surrogate's form is not UTF-8
        {"\xc0\xaf.wav", "%C0%AF.wav"},         // nor an overlong one
    };
    std::set<std::string> escaped_keys;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(percent_escaped_name(c.name), c.key);
        if (c.name == c.key) continue;
        EXPECT_TRUE(escaped_keys.insert(std::string(c.key)).second);
        EXPECT_EQ(percent_unescaped_name(c.key), std::string(c.name));
    }
}

TEST(ObjectKey, RefusesTextsThatAreNotInTheEscapedForm) {
    for (const std::string_view text : {"100%", "100%2", "a%zz", "a%e9"}) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(percent_unescaped_name(text));
    }
}

// Each name below the root on its own, once: a folder that is not UTF-8 leaves the names below it as they are.
TEST(ObjectKey, KeysEachNameBelowTheRoot) {
    EXPECT_EQ(object_key_below("/media/PRIMARY/",
                               "/media/PRIMARY/2024/Bad\xe9"
                               "dir/100%.jpg"),
              "2024/Bad%E9dir/100%25.jpg");
    EXPECT_EQ(object_key_below("/media/PRIMARY", "/media/PRIMARY/DCIM/IMG\xe9.JPG"), "DCIM/IMG%E9.JPG");
    EXPECT_EQ(object_key_below("/media/PRIMARY", "/media/PRIMARY/Day 1/A001.mov"), "Day 1/A001.mov");
    EXPECT_EQ(object_key_below("/media/PRIMARY", "/media/PRIMARY/12 December/caf\xe9.JPG"), "12 December/caf%E9.JPG");
    EXPECT_NE(object_key_below("/media/PRIMARY", "/media/PRIMARY/caf%E9.JPG"),
              object_key_below("/media/PRIMARY", "/media/PRIMARY/caf\xe9.JPG"));
    EXPECT_EQ(object_key_below("/media/PRIMARY", "/media/PRIMARY"), "");
    EXPECT_FALSE(object_key_below("/media/PRIMARY", "/media/BACKUP/A001.mov"));
}

}  // namespace
}  // namespace reelwarden::cloud
