/*
 * Parses JSON text into Node trees and converts between those and nlohmann's value trees.
 * parse_document may first let find_too_large swap oversized numbers for 0, then runs TreeBuilder
 * over the SAX events, which puts infinities back by counting numbers in the same order. The
 * checks for repeated keys work on the Node tree, because a nlohmann object holds one value per
 * key. records_tree chains the three steps: parse, refuse repeats, convert.
 */
#include "base/json_tree.h"

#include <limits>
#include <set>

#include <nlohmann/json.hpp>

namespace reelwarden::base::json_tree {
namespace {

using json = nlohmann::json;

// Tells whether nlohmann refuses one number token only for being beyond double's range.
class OverflowProbe : public nlohmann::json_sax<json> {
public:
    bool null() override { return true; }
    bool boolean(bool) override { return true; }
    bool number_integer(number_integer_t) override { return true; }
    bool number_unsigned(number_unsigned_t) override { return true; }
    bool number_float(number_float_t, const string_t&) override { return true; }
    bool string(string_t&) override { return true; }
    bool binary(binary_t&) override { return true; }
    bool start_object(std::size_t) override { return true; }
    bool key(string_t&) override { return true; }
    bool end_object() override { return true; }
    bool start_array(std::size_t) override { return true; }
    bool end_array() override { return true; }
    // Only the error id matters here: 1e999 sets the flag, while 1-2 fails with another id and
    // leaves it false, so the real parse gets to report it.
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& error) override {
        overflow = error.id == 406;  // "number overflow"
        return false;
    }
    bool overflow = false;
};

bool overflows(std::string_view token) {
    OverflowProbe probe;
    json::sax_parse(token, &probe, json::input_format_t::json, true, false);
    return probe.overflow;
}

// A number too large for a double is well-formed JSON, yet nlohmann's parser stops at it. Such tokens are
// found here (outside strings, in text order), replaced by 0 for the parse, and read back as infinities,
// so an unknown key may hold one and a field refuses it as its own bad value.
struct TooLarge {
    std::string text;                  // the document with each such number replaced
    std::vector<std::size_t> numbers;  // their places among all the document's numbers, ascending
    std::vector<bool> negative;
};

// Rewrites the text in one pass. `copied` marks how far the source has been taken over, and
// `count` is the ordinal of the current number. For [1, -1e999, 2] the text becomes [1, 0, 2],
// with `numbers` holding 1 and `negative` holding true. Without an oversized number nothing is
// copied and the result is none.
std::optional<TooLarge> find_too_large(std::string_view text) {
    std::optional<TooLarge> found;
    std::size_t copied = 0, count = 0;
    for (std::size_t i = 0; i < text.size();) {
        const char c = text[i];
        // Digits inside strings must not count as numbers. A backslash skips the character after
        // it, so an escaped quote does not end the string; an unterminated string just runs `i`
        // past the end, which stops the outer loop.
        if (c == '"') {
            for (++i; i < text.size() && text[i] != '"'; ++i)
                if (text[i] == '\\') ++i;
            ++i;
            continue;
        }
        // Only a digit or a minus sign starts a token, so the "e" of true is passed over although
        // it may occur inside a number.
        if (c != '-' && (c < '0' || c > '9')) {
            ++i;
            continue;
        }
        const std::size_t start = i;
        while (i < text.size() && std::string_view("0123456789+-.eE").find(text[i]) != std::string_view::npos) ++i;
        const std::string_view token = text.substr(start, i - start);
        if (overflows(token)) {
            if (!found) found.emplace();
            found->text.append(text.substr(copied, start - copied)).append("0");
            copied = i;
            found->numbers.push_back(count);
            found->negative.push_back(token.starts_with('-'));
        }
        // Numbers that fit are counted too, because TreeBuilder::put_number compares these places
        // with its own count of every number it receives.
        ++count;
    }
    if (found) found->text.append(text.substr(copied));
    return found;
}

Node of_kind(Node::Kind kind) {
    Node node;
    node.kind = kind;
    return node;
}

// Builds a Node tree from nlohmann's SAX events; keeps repeated keys.
class TreeBuilder : public nlohmann::json_sax<json> {
public:
    // Keeps only the pointer, so the TooLarge must outlive the parse; null means that no number
    // was replaced.
    explicit TreeBuilder(const TooLarge* too_large) : too_large_(too_large) {}
    bool null() override { return put(Node{}); }
    bool boolean(bool value) override {
        Node node = of_kind(Node::Kind::Boolean);
        node.boolean = value;
        return put(std::move(node));
    }
    // Zero or more becomes Unsigned, so a value has one kind however the parser delivers it: -0
    // arrives here as a signed 0 and is stored as Unsigned 0.
    bool number_integer(number_integer_t value) override {
        Node node = of_kind(value >= 0 ? Node::Kind::Unsigned : Node::Kind::Integer);
        if (value >= 0)
            node.unsigned_ = static_cast<std::uint64_t>(value);
        else
            node.integer = value;
        return put_number(std::move(node));
    }
    bool number_unsigned(number_unsigned_t value) override {
        Node node = of_kind(Node::Kind::Unsigned);
        node.unsigned_ = value;
        return put_number(std::move(node));
    }
    bool number_float(number_float_t value, const string_t&) override {
        Node node = of_kind(Node::Kind::Float);
        node.number = value;
        return put_number(std::move(node));
    }
    bool string(string_t& value) override {
        Node node = of_kind(Node::Kind::String);
        node.text = std::move(value);
        return put(std::move(node));
    }
    bool binary(binary_t&) override { return fail("binary values are not JSON"); }
    bool start_object(std::size_t) override { return open(Node::Kind::Object); }
    // Adds the member with a Null value that slot() finds as the last one when the value's event
    // follows. No earlier key is looked up, which is how repeats survive.
    bool key(string_t& value) override {
        stack_.back()->members.push_back(Member{std::move(value), Node{}});
        return true;
    }
    bool end_object() override { return close(); }
    bool start_array(std::size_t) override { return open(Node::Kind::Array); }
    bool end_array() override { return close(); }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& error) override {
        // nlohmann prefixes its texts with "[json.exception.parse_error.101] "; the rest is the reason.
        std::string_view what = error.what();
        // Cuts through the "] " that ends the prefix, so "[id] reason" leaves "reason"; the min
        // keeps the cut within the text.
        if (what.starts_with('[')) what.remove_prefix(std::min(what.find("] ") + 2, what.size()));
        return fail(std::string(what));
    }

    Node root;
    std::string error;

private:
    // The place of the next value: the root, a new array element, or the value of the last key.
    Node& slot() {
        if (stack_.empty()) return root;
        Node& top = *stack_.back();
        if (top.kind == Node::Kind::Array) return top.items.emplace_back();
        return top.members.back().value;
    }
    bool put(Node value) {
        slot() = std::move(value);
        return true;
    }
    // The n-th number of the document, or the infinity that stands for it when it was too large.
    bool put_number(Node value) {
        // `next_` points at the next replaced number still to come, which is enough because the
        // places ascend. In the [1, 0, 2] made from [1, -1e999, 2], the 0 arrives while `numbers_`
        // is 1, matches the recorded place and becomes minus infinity.
        if (too_large_ && next_ < too_large_->numbers.size() && too_large_->numbers[next_] == numbers_) {
            value = of_kind(Node::Kind::Float);
            value.number = too_large_->negative[next_] ? -std::numeric_limits<double>::infinity()
                                                       : std::numeric_limits<double>::infinity();
            ++next_;
        }
        // Counts replaced and ordinary numbers alike; skipping either would shift every later
        // match.
        ++numbers_;
        return put(std::move(value));
    }
    bool open(Node::Kind kind) {
        // Checked before the container is added: with 128 open, the next one is refused and the
        // tree stays within max_depth.
        if (stack_.size() >= static_cast<std::size_t>(max_depth)) return fail("recursion limit exceeded");
        // slot() can grow only the vector of the innermost open container, and the elements
        // already in it are closed. No node that the stack points to is moved, so the stored
        // pointers stay valid.
        Node& node = slot();
        node.kind = kind;
        stack_.push_back(&node);  // a container's own address holds until it closes
        return true;
    }
    bool close() {
        stack_.pop_back();
        return true;
    }
    // Keeps the first reason. The false it returns is passed back through the event handler and
    // stops nlohmann's parser.
    bool fail(std::string text) {
        if (error.empty()) error = std::move(text);
        return false;
    }

    std::vector<Node*> stack_;
    const TooLarge* too_large_;
    std::size_t numbers_ = 0, next_ = 0;
};

}  // namespace

std::expected<Node, std::string> parse_document(std::string_view text, TooLargeNumbers too_large_numbers) {
    // nlohmann skips a byte-order mark silently; here it is an error, as any other byte before the value.
    if (text.starts_with("\xEF\xBB\xBF"))
        return std::unexpected("a byte-order mark is not allowed at line 1, column 1");
    const std::optional<TooLarge> too_large = too_large_numbers == TooLargeNumbers::infinite ? find_too_large(text)
                                                                                             : std::nullopt;
    // `text` now views the string inside `too_large`, and the builder points to the same object,
    // so it has to live until the parse is done.
    if (too_large) text = too_large->text;
    TreeBuilder builder(too_large ? &*too_large : nullptr);
    // The last two arguments make the parser refuse anything but white space after the value, and
    // refuse comments.
    const bool parsed = json::sax_parse(text, &builder, json::input_format_t::json, true, false);
    if (!parsed) return std::unexpected(builder.error.empty() ? std::string("not JSON") : builder.error);
    return std::move(builder.root);
}

// The set holds views of the member keys, which is fine while `object` is unchanged. The answer is
// the key whose repeat comes first: for a, b, b, a it is b.
std::optional<std::string> key_given_twice(const Node& object) {
    std::set<std::string_view> keys;
    for (const Member& member : object.members)
        if (!keys.insert(member.key).second) return member.key;
    return std::nullopt;
}

// Checks the node itself before going down, so an outer repeat is reported ahead of an inner one.
// Scalars have no items or members and end the recursion.
std::optional<std::string> key_given_twice_anywhere(const Node& node) {
    if (auto twice = key_given_twice(node)) return twice;
    for (const Node& item : node.items)
        if (auto twice = key_given_twice_anywhere(item)) return twice;
    for (const Member& member : node.members)
        if (auto twice = key_given_twice_anywhere(member.value)) return twice;
    return std::nullopt;
}

std::expected<json, std::string> records_tree(std::string_view text) {
    const auto document = parse_document(text);
    if (!document) return std::unexpected(document.error());
    // Has to run before the conversion, since tree_from_node overwrites the earlier value of a
    // repeated key and the repeat could no longer be seen.
    if (const auto twice = key_given_twice_anywhere(*document))
        return std::unexpected("duplicate field `" + *twice + "`");
    return tree_from_node(*document);
}

// Gives the kinds parse_document would give: a tree built from a signed 5 holds number_integer,
// yet its node is Unsigned 5. Discarded and binary values have no Node kind and become Null.
Node node_from_tree(const json& tree) {
    Node node;
    switch (tree.type()) {
        case json::value_t::null:
        case json::value_t::discarded: break;
        case json::value_t::boolean:
            node.kind = Node::Kind::Boolean;
            node.boolean = tree.get<bool>();
            break;
        case json::value_t::number_integer: {
            const auto value = tree.get<std::int64_t>();
            if (value >= 0) {
                node.kind = Node::Kind::Unsigned;
                node.unsigned_ = static_cast<std::uint64_t>(value);
            } else {
                node.kind = Node::Kind::Integer;
                node.integer = value;
            }
            break;
        }
        case json::value_t::number_unsigned:
            node.kind = Node::Kind::Unsigned;
            node.unsigned_ = tree.get<std::uint64_t>();
            break;
        case json::value_t::number_float:
            node.kind = Node::Kind::Float;
            node.number = tree.get<double>();
            break;
        case json::value_t::string:
            node.kind = Node::Kind::String;
            node.text = tree.get<std::string>();
            break;
        case json::value_t::binary: break;
        case json::value_t::array:
            node.kind = Node::Kind::Array;
            for (const json& item : tree) node.items.push_back(node_from_tree(item));
            break;
        case json::value_t::object:
            node.kind = Node::Kind::Object;
            for (const auto& [key, value] : tree.items()) node.members.push_back(Member{key, node_from_tree(value)});
            break;
    }
    return node;
}

// Recurses once per level of nesting, which max_depth bounds for a parsed document.
json tree_from_node(const Node& node) {
    switch (node.kind) {
        case Node::Kind::Null: return nullptr;
        case Node::Kind::Boolean: return node.boolean;
        case Node::Kind::Integer: return node.integer;
        case Node::Kind::Unsigned: return node.unsigned_;
        case Node::Kind::Float: return node.number;
        case Node::Kind::String: return node.text;
        case Node::Kind::Array: {
            // Starts from an explicit array, as the object case does from an explicit object, so
            // an empty container stays [] or {} instead of becoming null.
            json array = json::array();
            for (const Node& item : node.items) array.push_back(tree_from_node(item));
            return array;
        }
        case Node::Kind::Object: {
            json object = json::object();
            for (const Member& member : node.members) object[member.key] = tree_from_node(member.value);
            return object;
        }
    }
    return nullptr;
}

}  // namespace reelwarden::base::json_tree
