/*
 * Turns the embedded JSON licence list into LicenceNotices and stops at the first error, so a
 * caller gets the whole list or one message. The document is parsed into a tree, and the readers
 * then walk it from licences to texts to component strings. Each reader checks a node's kind
 * before it uses the node's content. The place string grows on the way down, so a message can name
 * the exact element. load_licence_notices keeps one parsed copy for the rest of the run.
 */
#include "about_window/licence_notices.h"

#include <fmt/format.h>

#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <span>

#include "about_window/licence_data.h"
#include "base/json_tree.h"
#include "base/logging.h"

namespace reelwarden::about_window {
namespace {

using base::json_tree::Member;
using base::json_tree::Node;
using Failure = std::unexpected<std::string>;

// The words carry their article because expect_kind puts them straight into "expected {}, found
// {}". The three number kinds share one wording, as the list holds no numbers and the difference
// would not help a reader.
std::string_view kind_name(Node::Kind kind) {
    switch (kind) {
        case Node::Kind::Null: return "null";
        case Node::Kind::Boolean: return "a boolean";
        case Node::Kind::Integer:
        case Node::Kind::Unsigned:
        case Node::Kind::Float: return "a number";
        case Node::Kind::String: return "a string";
        case Node::Kind::Array: return "an array";
        case Node::Kind::Object: return "an object";
    }
    return "a value";
}

// An empty place stands for the document itself, so a top-level key gets no leading dot: "" and
// "qt" give "qt", while "licences[2]" and "id" give "licences[2].id".
std::string place_of(std::string_view place, std::string_view key) {
    return place.empty() ? std::string(key) : fmt::format("{}.{}", place, key);
}

// The members of an object under the known keys, each exactly once; other keys are skipped.
std::expected<std::vector<const Node*>, std::string> known_members(const Node& object, std::string_view place,
                                                                   std::span<const std::string_view> keys) {
    // The result follows the order of `keys`, not that of the document, and callers index it by
    // that position. The pointers lead into `object`, so the tree must outlive them.
    std::vector<const Node*> found(keys.size(), nullptr);
    for (const Member& member : object.members) {
        for (std::size_t i = 0; i < keys.size(); ++i) {
            if (member.key != keys[i]) continue;
            if (found[i])
                return Failure(
                    fmt::format("{}: key \"{}\" appears twice", place.empty() ? "document" : place, keys[i]));
            found[i] = &member.value;
        }
    }
    // Runs after the whole object is read, since members may come in any order; with several keys
    // missing, the first in `keys` is reported.
    for (std::size_t i = 0; i < keys.size(); ++i)
        if (!found[i])
            return Failure(fmt::format("{}: key \"{}\" is missing", place.empty() ? "document" : place, keys[i]));
    return found;
}

std::expected<void, std::string> expect_kind(const Node& node, Node::Kind kind, std::string_view place) {
    if (node.kind == kind) return {};
    return Failure(fmt::format("{}: expected {}, found {}", place, kind_name(kind), kind_name(node.kind)));
}

// An empty array is accepted and gives an empty list. A wrong element is reported by its index, as
// in "qt[3]: expected a string, found a number".
std::expected<std::vector<std::string>, std::string> strings(const Node& node, std::string_view place) {
    if (auto ok = expect_kind(node, Node::Kind::Array, place); !ok) return Failure(ok.error());
    std::vector<std::string> out;
    for (std::size_t i = 0; i < node.items.size(); ++i) {
        const std::string at = fmt::format("{}[{}]", place, i);
        if (auto ok = expect_kind(node.items[i], Node::Kind::String, at); !ok) return Failure(ok.error());
        out.push_back(node.items[i].text);
    }
    return out;
}

// The indexes 0 and 1 below are positions in `keys`; a reordered `keys` needs them changed too.
std::expected<LicenceText, std::string> read_text(const Node& node, const std::string& place) {
    if (auto ok = expect_kind(node, Node::Kind::Object, place); !ok) return Failure(ok.error());
    static constexpr std::string_view keys[] = {"text", "components"};
    auto members = known_members(node, place, keys);
    if (!members) return Failure(members.error());
    LicenceText out;
    if (auto ok = expect_kind(*(*members)[0], Node::Kind::String, place_of(place, "text")); !ok)
        return Failure(ok.error());
    out.text = (*members)[0]->text;
    auto components = strings(*(*members)[1], place_of(place, "components"));
    if (!components) return Failure(components.error());
    out.components = std::move(*components);
    return out;
}

std::expected<Licence, std::string> read_licence(const Node& node, const std::string& place) {
    if (auto ok = expect_kind(node, Node::Kind::Object, place); !ok) return Failure(ok.error());
    static constexpr std::string_view keys[] = {"id", "name", "texts"};
    auto members = known_members(node, place, keys);
    if (!members) return Failure(members.error());
    Licence out;
    // Each index pairs a position in `keys` with the field it fills, so "id" must stay first and
    // "name" second. "texts" is an array and is read separately below.
    for (auto [index, field] : {std::pair{0, &out.id}, std::pair{1, &out.name}}) {
        const std::string at = place_of(place, keys[index]);
        if (auto ok = expect_kind(*(*members)[index], Node::Kind::String, at); !ok) return Failure(ok.error());
        *field = (*members)[index]->text;
    }
    const std::string texts_place = place_of(place, "texts");
    const Node& texts = *(*members)[2];
    if (auto ok = expect_kind(texts, Node::Kind::Array, texts_place); !ok) return Failure(ok.error());
    for (std::size_t i = 0; i < texts.items.size(); ++i) {
        auto text = read_text(texts.items[i], fmt::format("{}[{}]", texts_place, i));
        if (!text) return Failure(text.error());
        out.texts.push_back(std::move(*text));
    }
    return out;
}

}  // namespace

// Both top-level keys are required, but either array may be empty. `root` owns the nodes that
// `members` points to, so it has to stay alive until the last string is copied out.
std::expected<LicenceNotices, std::string> parse_licence_notices(std::string_view document) {
    auto root = base::json_tree::parse_document(document, base::json_tree::TooLargeNumbers::infinite);
    if (!root) return Failure(root.error());
    if (auto ok = expect_kind(*root, Node::Kind::Object, "document"); !ok) return Failure(ok.error());
    static constexpr std::string_view keys[] = {"licences", "qt"};
    auto members = known_members(*root, "", keys);
    if (!members) return Failure(members.error());
    LicenceNotices out;
    const Node& licences = *(*members)[0];
    if (auto ok = expect_kind(licences, Node::Kind::Array, "licences"); !ok) return Failure(ok.error());
    for (std::size_t i = 0; i < licences.items.size(); ++i) {
        auto licence = read_licence(licences.items[i], fmt::format("licences[{}]", i));
        if (!licence) return Failure(licence.error());
        out.licences.push_back(std::move(*licence));
    }
    auto toolkit = strings(*(*members)[1], "qt");
    if (!toolkit) return Failure(toolkit.error());
    out.toolkit_components = std::move(*toolkit);
    return out;
}

const LicenceNotices& load_licence_notices() {
    // A function-local static is initialised once even when several threads make the first call,
    // and the returned reference stays valid until the program exits.
    static const LicenceNotices notices = [] {
        auto parsed = parse_licence_notices(data::components_json);
        if (!parsed) {
            // The list is part of the program: a broken one is a defect of the build.
            const std::string message = fmt::format("{}: {}", licence_list_name, parsed.error());
            base::logging::get("reelwarden::about")->critical("{}", message);
            std::fprintf(stderr, "%s\n", message.c_str());
            std::abort();
        }
        // `*parsed` is not a plain local name, so without std::move the whole list would be
        // copied.
        return std::move(*parsed);
    }();
    return notices;
}

// Without a blank, find gives npos and the whole string is the name; "zlib 1.3" gives "zlib". The
// result is a view into the argument, which must outlive it.
std::string_view component_name(std::string_view component) { return component.substr(0, component.find(' ')); }

}  // namespace reelwarden::about_window
