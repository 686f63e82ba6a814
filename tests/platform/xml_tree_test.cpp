/*
 * Feeds short documents to parse_xml and checks the tree that comes back: element positions,
 * attributes and refusals. An end tag's position is a byte offset into the input as given, so it
 * can be used to edit the original text in place. Input that is not well formed, or that has a
 * document type, gives nullopt rather than a partial tree.
 */
#include "platform/xml_tree.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace reelwarden::platform {
namespace {

// Each document marks where its root's end tag starts with "@", taken out before it is read.
TEST(XmlTree, TheRootsEndTagIsPlacedInTheBytesRead) {
    struct Case {
        const char* name;
        std::string_view marked;
    };
    // Offsets count raw bytes. The byte-order mark takes three, so its case expects 3 + 3 + 1 = 7;
    // a \r\n counts as two and an accented letter as two.
    const Case cases[] = {
        {"plain", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<a>\n  <b>x</b>\n@</a>\n"},
        {"spaces in the end tag", "<a><b/>@</a \n >"},
        {"an end tag in a comment after it", "<a><b/>@</a>\n<!-- </a> -->\n<?note </a>?>\n"},
        {"one in CDATA before it", "<a><![CDATA[</a>]]>@</a>"},
        {"a prefix", "<d:a xmlns:d=\"urn:x\"><d:b/>@</d:a>"},
        {"text beyond the BMP and accents on its line", "<a>\xC3\xA9t\xC3\xA9 \xF0\x9F\x8E\xAC <b/>@</a>"},
        {"line breaks of every kind", "<a>\r\n<b/>\r<c/>\n@</a>\r\n"},
        {"a byte-order mark", "\xEF\xBB\xBF<a>\n@</a>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string bytes(c.marked);
        // Erasing the marker moves the "<" of the end tag to the marker's own offset, so this one
        // number is also the expected result.
        const std::size_t marked = bytes.find('@');
        bytes.erase(marked, 1);
        const auto root = parse_xml(bytes);
        ASSERT_TRUE(root);
        EXPECT_EQ(root->end_tag, marked);
    }
}

TEST(XmlTree, EveryEndTagIsPlacedAndAnEmptyElementTagHasNone) {
    const auto root = parse_xml("<a><b/><a></a></a>");
    ASSERT_TRUE(root);
    ASSERT_EQ(root->children.size(), 2u);
    EXPECT_EQ(root->children[0].end_tag, std::nullopt);
    // <a> fills bytes 0 to 2, <b/> 3 to 6 and the inner <a> 7 to 9, so the inner end tag starts at
    // 10 and the outer one at 14.
    EXPECT_EQ(root->children[1].end_tag, std::size_t{10});
    EXPECT_EQ(root->end_tag, std::size_t{14});
    EXPECT_EQ(parse_xml("<a/>")->end_tag, std::nullopt);
}

TEST(XmlTree, AttributesComeInTheirOrderWithReferencesReplaced) {
    const auto root = parse_xml(
        "<a xmlns=\"urn:x\" xmlns:p=\"urn:p\" second='2' p:first=\"&#49;&amp;&lt;&quot;\"><b only=\"&#xE9;\"/></a>");
    ASSERT_TRUE(root);
    // Namespace declarations are left out and prefixes dropped: p:first is listed as first, after
    // second as in the source.
    EXPECT_EQ(root->attributes, (std::vector<XmlAttribute>{{"second", "2"}, {"first", "1&<\""}}));
    EXPECT_EQ(root->attribute("first"), "1&<\"");
    EXPECT_EQ(root->attribute("xmlns"), std::nullopt);
    EXPECT_EQ(root->children.at(0).attribute("only"), "\xC3\xA9");
}

TEST(XmlTree, WhatIsNotWellFormedIsNoTree) {
    // A repeated attribute, a second root and bare text are refused too, and an end tag inside a
    // comment does not close the root.
    for (const std::string_view bytes : {"", "<a>", "<a></b>", "<a/><b/>", "<a x=\"1\" x=\"2\"/>", "text",
                                         "<a>\n  <b x=\"7\">\n  </b>\n", "<a>\n  <b/>\n<!-- </a> -->\n"}) {
        SCOPED_TRACE(bytes);
        EXPECT_EQ(parse_xml(bytes), std::nullopt);
    }
}

// Both systems refuse a document type, declared entities or none, so a document reads alike on both.
TEST(XmlTree, ADocumentTypeMakesNoTree) {
    for (const std::string_view bytes :
         {"<!DOCTYPE a><a/>", "<?xml version=\"1.0\"?>\n<!DOCTYPE a [<!ENTITY e \"x\">]>\n<a>&e;</a>\n",
          "<!DOCTYPE a [<!ENTITY e \"x\">]><a b=\"&e;\"/>", "<!DOCTYPE a SYSTEM \"a.dtd\"><a/>"}) {
        SCOPED_TRACE(bytes);
        EXPECT_EQ(parse_xml(bytes), std::nullopt);
    }
}

}  // namespace
}  // namespace reelwarden::platform
