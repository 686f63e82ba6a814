#include "base/json_tree.h"

#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>

namespace reelwarden::base::json_tree {
namespace {

// Every key is kept in document order, so that a reader finds one given twice in the object it reads as a
// record; within a record only that record's own keys count, and anywhere every object's.
TEST(JsonTree, FindsAKeyGivenTwiceInOneObjectOrAnywhere) {
    struct Case {
        const char* text;
        std::optional<std::string> in_the_object, anywhere;
    };
    const Case cases[] = {
        {R"({"a": 1, "b": 2})", std::nullopt, std::nullopt},
        {R"({"a": 1, "a": 1})", "a", "a"},
        {R"({"a": {"x": 1, "x": 2}, "b": [{"y": 1, "y": 1}]})", std::nullopt, "x"},
        {R"([{"y": 1}, {"y": 1, "z": 2, "y": 3}])", std::nullopt, "y"},
        {R"({"": 1, "": 2})", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const auto document = parse_document(c.text);
        ASSERT_TRUE(document) << document.error();
        EXPECT_EQ(key_given_twice(*document), c.in_the_object);
        EXPECT_EQ(key_given_twice_anywhere(*document), c.anywhere);
    }
    const auto repeated = parse_document(R"({"a": 1, "a": 2})");
    ASSERT_TRUE(repeated);
    ASSERT_EQ(repeated->members.size(), 2u);
    EXPECT_EQ(tree_from_node(*repeated), nlohmann::json::parse(R"({"a": 2})")) << "the later value stays";
}

// What nlohmann would let through or stop at: a byte-order mark, a document too deep, and a number no
// double holds, which is either the document's error or an infinity the reader refuses as a bad value.
TEST(JsonTree, RefusesWhatNoFileOfTheProgramHolds) {
    EXPECT_FALSE(parse_document("\xEF\xBB\xBF{}"));
    EXPECT_FALSE(parse_document(std::string(max_depth + 1, '[') + std::string(max_depth + 1, ']')));
    EXPECT_TRUE(parse_document(std::string(max_depth, '[') + std::string(max_depth, ']')));
    EXPECT_FALSE(parse_document(R"({"a": -1e999})"));
    const auto infinite = parse_document(R"({"a": -1e999})", TooLargeNumbers::infinite);
    ASSERT_TRUE(infinite) << infinite.error();
    ASSERT_EQ(infinite->members.size(), 1u);
    EXPECT_EQ(infinite->members[0].value.kind, Node::Kind::Float);
    EXPECT_TRUE(std::isinf(infinite->members[0].value.number) && infinite->members[0].value.number < 0);
}

}  // namespace
}  // namespace reelwarden::base::json_tree
