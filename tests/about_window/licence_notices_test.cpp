/*
 * Checks the reader of the licence notices, which turns a JSON document into lists or returns an
 * error text naming the place of the problem. Handmade documents cover accepted input, wrong
 * structure and broken syntax; the last test reads the list built into the program and holds it to
 * stricter rules than the reader itself does.
 */
#include "about_window/licence_notices.h"

#include <gtest/gtest.h>

namespace reelwarden::about_window {
namespace {

TEST(LicenceNoticesReader, ReadsEveryListInDocumentOrderAndSkipsUnknownKeys) {
    // Unknown keys stand on all three levels, in the document, a licence and a text, and known
    // keys come in varying order, so neither may matter. In the raw string, \r\n is a JSON escape
    // that the reader has to decode.
    const auto parsed = parse_licence_notices(R"({
      "extra": {"any": [1, 2, {"x": null}]},
      "qt": ["qt 6.4.2", "qt6-base 6.4.2+dfsg"],
      "licences": [
        {"name": "MIT License", "id": "MIT", "note": true,
         "texts": [{"components": ["fmtlib 9.1.0", "spdlog 1.10.0"], "text": "a\r\nb", "more": 1},
                   {"text": "", "components": []}]},
        {"id": "Zlib", "name": "zlib License", "texts": []}
      ]
    })");
    ASSERT_TRUE(parsed) << parsed.error();
    const LicenceNotices expected{
        .licences = {Licence{.id = "MIT",
                             .name = "MIT License",
                             .texts = {LicenceText{"a\r\nb", {"fmtlib 9.1.0", "spdlog 1.10.0"}}, LicenceText{"", {}}}},
                     Licence{.id = "Zlib", .name = "zlib License", .texts = {}}},
        .toolkit_components = {"qt 6.4.2", "qt6-base 6.4.2+dfsg"},
    };
    EXPECT_EQ(*parsed, expected);
    // Empty lists are valid; it is a missing key that is refused.
    EXPECT_TRUE(parse_licence_notices(R"({"licences": [], "qt": []})"));
}

TEST(LicenceNoticesReader, RefusesBrokenDocumentsWithTheirPlace) {
    struct Case {
        std::string_view document, message;
    };
    // Places are built from keys and indices counted from zero, so texts[1] is the second text. A
    // repeated key is an error, not a case of the last value winning. Where a document has two
    // problems, the earlier one is reported: the empty text object comes before the components of
    // the wrong type.
    for (
        const Case& c : {
            Case{R"({"licences": [{"id": "A", "name": "a", "texts": [{"text": "t"}]}], "qt": []})",
                 "licences[0].texts[0]: key \"components\" is missing"},
            Case{R"({"licences": [{"id": "A", "id": "B", "name": "a", "texts": []}], "qt": []})",
                 "licences[0]: key \"id\" appears twice"},
            Case{R"({"licences": [], "qt": [], "qt": []})", "document: key \"qt\" appears twice"},
            Case{R"({"licences": []})", "document: key \"qt\" is missing"},
            Case{R"({"licences": [{"id": 1, "name": "a", "texts": []}], "qt": []})",
                 "licences[0].id: expected a string, found a number"},
            Case{R"({"licences": [], "qt": [null]})", "qt[0]: expected a string, found null"},
            Case{R"({"licences": {}, "qt": []})", "licences: expected an array, found an object"},
            Case{
                R"({"licences": [{"id": "A", "name": "a", "texts": [{}, {"text": "t", "components": "x"}]}], "qt": []})",
                "licences[0].texts[0]: key \"text\" is missing"},
            Case{
                R"({"licences": [{"id": "A", "name": "a", "texts": [{"text": "t", "components": []}, {"text": "t", "components": {}}]}], "qt": []})",
                "licences[0].texts[1].components: expected an array, found an object"},
            Case{R"([])", "document: expected an object, found an array"},
        }) {
        SCOPED_TRACE(c.document);
        const auto parsed = parse_licence_notices(c.document);
        // Has to stop the case here, since error() may not be called on a result that holds a
        // value.
        ASSERT_FALSE(parsed);
        EXPECT_EQ(parsed.error(), c.message);
    }
}

TEST(LicenceNoticesReader, SyntaxErrorsNameLineAndColumn) {
    for (std::string_view document : {std::string_view("{\"licences\": [], \"qt\": []}\r\n x"),
                                      std::string_view("{\"licences\": [],\n \"qt\": [}")}) {
        SCOPED_TRACE(document);
        const auto parsed = parse_licence_notices(document);
        ASSERT_FALSE(parsed);
        EXPECT_NE(parsed.error().find("line 2, column"), std::string::npos) << parsed.error();
    }
    // White space after the document is no stray content.
    EXPECT_TRUE(parse_licence_notices("{\"licences\": [], \"qt\": []}\r\n \t\n"));
}

TEST(ComponentName, IsThePartBeforeTheFirstBlank) {
    EXPECT_EQ(component_name("fmtlib 9.1.0+ds1"), "fmtlib");
    // The cut is at the first blank, not the last; a text without a blank is the whole name.
    EXPECT_EQ(component_name("a b c"), "a");
    EXPECT_EQ(component_name("noblank"), "noblank");
}

// The list the build collected: it parses, and the toolkit's own entry comes first.
TEST(EmbeddedLicenceList, ParsesOnceWithTheToolkitFirst) {
    const LicenceNotices& notices = load_licence_notices();
    // Equal addresses mean that both calls return the same object, so the list is not parsed into
    // a new one each time.
    EXPECT_EQ(&notices, &load_licence_notices());
    ASSERT_FALSE(notices.licences.empty());
    // front() below needs at least one element.
    ASSERT_FALSE(notices.toolkit_components.empty());
    // The blank after qt tells the toolkit's own entry from packages such as qt6-base.
    EXPECT_TRUE(notices.toolkit_components.front().starts_with("qt 6.")) << notices.toolkit_components.front();
    for (const Licence& licence : notices.licences) {
        SCOPED_TRACE(licence.id);
        EXPECT_FALSE(licence.name.empty());
        for (const LicenceText& text : licence.texts) {
            // The reader accepts an empty text and an empty component list, as the first test
            // shows, but the collected list may contain neither.
            EXPECT_FALSE(text.text.empty());
            EXPECT_FALSE(text.components.empty());
        }
    }
}

}  // namespace
}  // namespace reelwarden::about_window
