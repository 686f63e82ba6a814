#pragma once
// A parsed JSON document that keeps what nlohmann's own tree drops: repeated keys and their order.
#include <cstdint>
#include <expected>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace reelwarden::settings::settings_json {

struct Member;

struct Node {
    enum class Kind : std::uint8_t { Null, Boolean, Integer, Unsigned, Float, String, Array, Object };
    Kind kind = Kind::Null;
    bool boolean = false;
    std::int64_t integer = 0;     // Integer: a negative number without fraction or exponent
    std::uint64_t unsigned_ = 0;  // Unsigned: a number without fraction or exponent, 0 or more
    double number = 0;            // Float: a number with a fraction or an exponent, or too large for 64 bits;
                                  // an infinity: a number too large for a double, which no field takes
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

// One JSON value with only JSON white space around it; a byte-order mark is an error.
std::expected<Node, std::string> parse_document(std::string_view text);

// A value tree's node: object members in the tree's ascending key order.
Node node_from_tree(const nlohmann::json& tree);

// The value tree of a node: of a repeated key the later value stays.
nlohmann::json tree_from_node(const Node& node);

}  // namespace reelwarden::settings::settings_json
