#pragma once
// The one reader of the JSON files the program keeps: a parsed document that keeps what nlohmann's own tree
// drops, repeated keys and their order, so that each reader applies the rule on repeated keys its file has.
#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace reelwarden::base::json_tree {

struct Member;

struct Node {
    enum class Kind : std::uint8_t { Null, Boolean, Integer, Unsigned, Float, String, Array, Object };
    Kind kind = Kind::Null;
    bool boolean = false;
    std::int64_t integer = 0;     // Integer: a negative number without fraction or exponent
    std::uint64_t unsigned_ = 0;  // Unsigned: a number without fraction or exponent, 0 or more
    double number = 0;            // Float: a number with a fraction or an exponent, or too large for 64 bits;
                                  // an infinity (TooLargeNumbers::infinite): one too large for a double
    std::string text;
    std::vector<Node> items;      // Array
    std::vector<Member> members;  // Object, in document order, repeated keys kept
};

struct Member {
    std::string key;
    Node value;
};

// Deeper documents are refused, so no reader or destructor recurses without bound.
inline constexpr int max_depth = 128;

// What a number too large for a double is: the document's error, or an infinity of its sign for the reader
// to refuse as a field's bad value (a key the reader skips may hold one).
enum class TooLargeNumbers : std::uint8_t { refused, infinite };

// One JSON value with only JSON white space around it; a byte-order mark is an error.
std::expected<Node, std::string> parse_document(std::string_view text,
                                                TooLargeNumbers too_large = TooLargeNumbers::refused);

// The first key that `object` gives twice: a record that gives a key twice fails its document, even with
// equal values, where names of a map keep their later value.
std::optional<std::string> key_given_twice(const Node& object);
// The same for `node` and every object within it, for a document whose objects are all records.
std::optional<std::string> key_given_twice_anywhere(const Node& node);

// The value tree of a document whose objects are all records, or why it is none: not JSON, or a key given
// twice in one of its objects ("duplicate field `{}`").
std::expected<nlohmann::json, std::string> records_tree(std::string_view text);

// A value tree's node: object members in the tree's ascending key order.
Node node_from_tree(const nlohmann::json& tree);

// The value tree of a node: of a repeated key the later value stays.
nlohmann::json tree_from_node(const Node& node);

}  // namespace reelwarden::base::json_tree
