/*
 * Checks the escaped text character by character, then parses it back to show that nothing is lost
 * on the way.
 */
#include "base/xml_escape.h"

#include <gtest/gtest.h>

#include "platform/xml_tree.h"

namespace reelwarden::base {
namespace {

TEST(XmlEscape, Escaping) {
    struct Case {
        const char* in;
        const char* out;
    };
    // An ampersand is escaped even where it already starts an entity, so "&lt;" becomes "&amp;lt;"
    // and reads back as the four characters given.
    for (const Case& c : {Case{"a&b", "a&amp;b"}, Case{"<x>", "&lt;x&gt;"}, Case{"say \"hi\"", "say &quot;hi&quot;"},
                          Case{"it's", "it's"}, Case{"&lt;", "&amp;lt;"}, Case{"caf\xC3\xA9", "caf\xC3\xA9"},
                          Case{"a\r\nb\rc", "a&#13;\nb&#13;c"}}) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(xml_escaped(c.in), c.out);
    }
}

// What a parser reads back is the text itself, carriage returns included.
TEST(XmlEscape, ReadsBackAsTheSameText) {
    // An XML parser turns a bare "\r\n" or "\r" into "\n", so these carriage returns survive only
    // as "&#13;".
    const std::string text = "R&D <\"draft\">\r\nline\rend";
    const auto root = platform::parse_xml("<a>" + xml_escaped(text) + "</a>");
    ASSERT_TRUE(root);
    EXPECT_EQ(root->text, text);
}

}  // namespace
}  // namespace reelwarden::base
