/*
 * Turns a parsed tree of JSON nodes into a Settings value, or into a text saying where and why
 * that failed. One template, read, picks the rule from the target's C++ type at compile time; a
 * record lists its fields through CollectFields, and each field leads back into read for its own
 * type. Reading stops at the first error, which gathers its path as it passes outwards through
 * within. Records, lists and maps are built aside and moved into place only when complete. Legacy
 * fields are filled like the others and not folded here.
 */
#include <cmath>
#include <cstdint>
#include <fmt/format.h>
#include <limits>
#include <map>
#include <optional>
#include <set>
#include <vector>

#include "base/stored_text.h"
#include "settings/codec.h"
#include "settings/fields.h"

namespace reelwarden::settings::settings_json {
namespace {

// Made with an empty path where the value is refused; each enclosing reader then puts its own step
// in front.
struct ReadError {
    std::string path;  // "ingest.recent_dests[2]"; empty at the record that failed
    std::string message;
};
using Result = std::expected<void, ReadError>;

// Names the offending value for a message. Text is printed quoted and escaped, so control
// characters in it stay visible.
std::string found(const Node& node) {
    switch (node.kind) {
        case Node::Kind::Null: return "null";
        case Node::Kind::Boolean: return fmt::format("boolean `{}`", node.boolean);
        case Node::Kind::Integer: return fmt::format("integer `{}`", node.integer);
        case Node::Kind::Unsigned: return fmt::format("integer `{}`", node.unsigned_);
        case Node::Kind::Float:
            if (!std::isfinite(node.number)) return "number out of range";
            return fmt::format("floating point `{}`", node.number);
        case Node::Kind::String: return fmt::format("string {:?}", node.text);
        case Node::Kind::Array: return "sequence";
        case Node::Kind::Object: return "map";
    }
    return "value";
}

std::unexpected<ReadError> error(std::string message) { return std::unexpected(ReadError{{}, std::move(message)}); }

std::unexpected<ReadError> invalid_type(const Node& node, std::string_view expected) {
    return error(fmt::format("invalid type: {}, expected {}", found(node), expected));
}

// The error of a part, placed under `step` ("types", "[2]").
Result within(std::string_view step, Result result) {
    if (result) return result;
    ReadError inner = std::move(result.error());
    std::string path(step);
    if (!inner.path.empty()) {
        // An index attaches without a dot: "[2]" under "recent_dests" gives "recent_dests[2]", and
        // that under "ingest" gives "ingest.recent_dests[2]".
        if (!inner.path.starts_with('[')) path += '.';
        path += inner.path;
    }
    return std::unexpected(ReadError{std::move(path), std::move(inner.message)});
}

// Declared ahead because optionals, lists and record fields recurse into it before its definition.
template <class T>
Result read(const Node& node, T& out);

template <class T>
Result read_unsigned(const Node& node, T& out) {
    // Held in 64 bits so that the comparison happens before any narrowing: 300 for a std::uint8_t
    // is refused against 255 instead of wrapping to 44.
    constexpr std::uint64_t max = std::numeric_limits<T>::max();
    const std::string expected = fmt::format("an integer from 0 to {}", max);
    if (node.kind == Node::Kind::Unsigned) {
        if (node.unsigned_ > max) return error(fmt::format("invalid value: {}, expected {}", found(node), expected));
        out = static_cast<T>(node.unsigned_);
        return {};
    }
    // Any node of kind Integer is refused whatever its value, so a number must arrive as Unsigned
    // to be accepted. It is reported as a bad value, whereas a float such as 3.0 is a wrong type.
    if (node.kind == Node::Kind::Integer)
        return error(fmt::format("invalid value: {}, expected {}", found(node), expected));
    return invalid_type(node, expected);
}

// Any JSON number a double holds, to the nearest single-precision value; beyond its range an infinity.
Result read_float(const Node& node, float& out) {
    double value = 0;
    switch (node.kind) {
        case Node::Kind::Integer: value = static_cast<double>(node.integer); break;
        case Node::Kind::Unsigned: value = static_cast<double>(node.unsigned_); break;
        case Node::Kind::Float:
            if (!std::isfinite(node.number))
                return error(fmt::format("invalid value: {}, expected a finite number", found(node)));
            value = node.number;
            break;
        default: return invalid_type(node, "a number");
    }
    // Past the largest float by half a step rounds to infinity; converting such a double is undefined.
    constexpr double overflow = static_cast<double>(std::numeric_limits<float>::max()) + 0x1p103;
    // The largest float is 2^128 - 2^104 and the step there is 2^104, so the bound is 2^128 -
    // 2^103. A value exactly on the bound is a tie that rounds to even, which means up to
    // infinity, hence >= and not >.
    if (std::isfinite(value) && std::fabs(value) >= overflow)
        out = value > 0 ? std::numeric_limits<float>::infinity() : -std::numeric_limits<float>::infinity();
    else
        out = static_cast<float>(value);
    return {};
}

// Lists the accepted names for error messages, current ones first and then the aliases.
template <IsEnum E>
std::string variant_list() {
    std::string list;
    const auto add = [&](std::string_view name) { list += fmt::format("{}`{}`", list.empty() ? "" : ", ", name); };
    for (std::string_view name : Enum<E>::names) add(name);
    for (const auto& alias : Enum<E>::aliases) add(alias.first);
    return list;
}

template <IsEnum E>
Result read_variant_name(std::string_view name, E& out) {
    // The position in names becomes the enumerator's value, so names must follow the enum's order
    // from 0 without gaps. Inserting an enumerator in one place but not the other would shift the
    // meaning of stored names.
    for (std::size_t i = 0; i < Enum<E>::names.size(); ++i) {
        if (Enum<E>::names[i] == name) {
            out = static_cast<E>(i);
            return {};
        }
    }
    for (const auto& [alias, value] : Enum<E>::aliases) {
        if (alias == name) {
            out = value;
            return {};
        }
    }
    return error(fmt::format("unknown variant {:?}, expected one of {}", name, variant_list<E>()));
}

// The variant's name, or an object whose only key is the name and whose value is null.
template <IsEnum E>
Result read_enum(const Node& node, E& out) {
    if (node.kind == Node::Kind::String) return read_variant_name(node.text, out);
    if (node.kind == Node::Kind::Object && node.members.size() == 1) {
        const Member& only = node.members.front();
        // {"Raw": null} reads the same as "Raw"; with any other value the error is placed under
        // the key, as ["Raw"].
        if (only.value.kind != Node::Kind::Null)
            return within(fmt::format("[{:?}]", only.key), invalid_type(only.value, "null"));
        return read_variant_name(only.key, out);
    }
    return invalid_type(node, fmt::format("one of {}", variant_list<E>()));
}

// A record's field as the readers see it: its key and how to read a value into it.
struct Field {
    std::string_view key;
    Result (*read)(const Node&, void*);
    void* target;
};

// Passed to Record<R>::fields, which calls it with each key and member. The lambda captures
// nothing, so it converts to a plain function pointer that remembers T and casts the void pointer
// back to it. The targets point into the record being read, which must therefore outlive the list
// and stay where it is.
struct CollectFields {
    std::vector<Field>& fields;
    template <class T>
    void operator()(std::string_view key, T& target) {
        fields.push_back({key, [](const Node& n, void* t) { return read(n, *static_cast<T*>(t)); }, &target});
    }
    template <class T>
    void legacy(std::string_view key, T& target) {
        (*this)(key, target);
    }
};

// Fills a record from an object by key, or from an array by position. It writes straight into out,
// so a failure can leave out half filled; read_record shields its caller from that.
template <class R>
Result read_record_fields(const Node& node, R& out) {
    constexpr std::string_view name = Record<R>::name;
    std::vector<Field> fields;
    CollectFields collect{fields};
    Record<R>::fields(collect, out);

    if (node.kind == Node::Kind::Object) {
        std::vector<bool> seen(fields.size(), false);
        for (const Member& member : node.members) {
            std::size_t i = 0;
            while (i < fields.size() && fields[i].key != member.key) ++i;
            if (i == fields.size()) continue;  // unknown keys are skipped; the parser already checked their form
            // Comes after the skip of unknown keys, so only a known key can fail as a duplicate.
            // Text maps differ: there a repeat replaces the earlier value.
            if (seen[i]) return error(fmt::format("duplicate field `{}`", member.key));
            seen[i] = true;
            if (auto read = within(member.key, fields[i].read(member.value, fields[i].target)); !read) return read;
        }
        return {};
    }
    if (node.kind == Node::Kind::Array) {
        // Items go to fields in the order Record<R>::fields lists them, so reordering that list
        // changes what an array means. A shorter array leaves the remaining fields at their
        // defaults; a longer one fails before any item is read.
        if (node.items.size() > fields.size())
            return error(fmt::format("invalid length {}, expected struct {} with {} elements", node.items.size(), name,
                                     fields.size()));
        for (std::size_t i = 0; i < node.items.size(); ++i)
            if (auto read = within(fields[i].key, fields[i].read(node.items[i], fields[i].target)); !read) return read;
        return {};
    }
    return invalid_type(node, fmt::format("struct {}", name));
}

// A present record starts from its own default: a missing field takes the record's default, not the
// value the enclosing record's default has there (a "photos" template without "folder" has none).
template <class R>
Result read_record(const Node& node, R& out) {
    R record{};
    // On failure the local record is dropped and out keeps its former value.
    if (auto read_fields = read_record_fields(node, record); !read_fields) return read_fields;
    out = std::move(record);
    return {};
}

// The branches are tested in order at compile time, and only the one matching T is instantiated.
// Supporting a new kind of type means adding a branch here or a Record or Enum description for it.
template <class T>
Result read(const Node& node, T& out) {
    if constexpr (std::same_as<T, bool>) {
        if (node.kind != Node::Kind::Boolean) return invalid_type(node, "a boolean");
        out = node.boolean;
        return {};
    } else if constexpr (std::same_as<T, std::string>) {
        if (node.kind != Node::Kind::String) return invalid_type(node, "a string");
        out = node.text;
        return {};
    } else if constexpr (std::same_as<T, StoredPath>) {
        if (node.kind != Node::Kind::String) return invalid_type(node, "a string");
        // The stored text is decoded to the path's bytes first; text that does not decode is
        // refused, not taken literally.
        const std::optional<std::string> bytes = base::bytes_of_stored_text(node.text);
        if (!bytes) return error(fmt::format("invalid value: {}, expected a path", found(node)));
        out = StoredPath(*bytes);
        return {};
    } else if constexpr (std::same_as<T, std::uint8_t> || std::same_as<T, std::uint32_t>) {
        return read_unsigned(node, out);
    } else if constexpr (std::same_as<T, float>) {
        return read_float(node, out);
    } else if constexpr (IsOptional<T>::value) {
        // Null is accepted for optionals and clears them; a plain bool or string field given null
        // fails as a wrong type.
        if (node.kind == Node::Kind::Null) {
            out.reset();
            return {};
        }
        typename T::value_type value{};
        // No step is added to the path, so an error inside an optional reads as if the field held
        // the value directly.
        if (auto read_value = read(node, value); !read_value) return read_value;
        out = std::move(value);
        return {};
    } else if constexpr (IsVector<T>::value) {
        if (node.kind != Node::Kind::Array) return invalid_type(node, "a sequence");
        T list;
        for (std::size_t i = 0; i < node.items.size(); ++i) {
            typename T::value_type element{};
            if (auto r = within(fmt::format("[{}]", i), read(node.items[i], element)); !r) return r;
            list.push_back(std::move(element));
        }
        // Replaces the whole list, so defaults already in out are not kept in front of the
        // elements read.
        out = std::move(list);
        return {};
    } else if constexpr (std::same_as<T, TextRows>) {
        if (node.kind != Node::Kind::Array) return invalid_type(node, "a sequence of 3 texts");
        if (node.items.size() != 3)
            return error(fmt::format("invalid length {}, expected a sequence of 3 texts", node.items.size()));
        // Rows are written in place, so a bad third row leaves the first two changed in out; the
        // enclosing read_record discards its copy in that case.
        for (std::size_t i = 0; i < 3; ++i)
            if (auto r = within(fmt::format("[{}]", i), read(node.items[i], out[i])); !r) return r;
        return {};
    } else if constexpr (IsTextMap<T>::value) {
        if (node.kind != Node::Kind::Object) return invalid_type(node, "a map");
        T map;
        for (const Member& member : node.members) {
            typename T::mapped_type value{};
            // A map key is the document's own text: quoted, so no control character reaches a log line.
            if (auto r = within(fmt::format("[{:?}]", member.key), read(member.value, value)); !r) return r;
            map.insert_or_assign(member.key, std::move(value));  // a repeated key keeps the later value
        }
        out = std::move(map);
        return {};
    } else if constexpr (std::same_as<T, std::set<std::string>>) {
        // Read as a list first, so that an error carries the element's index; repeated names then
        // collapse, and ["a", "a"] gives a set of one.
        std::vector<std::string> names;
        if (auto r = read(node, names); !r) return r;
        out = T(names.begin(), names.end());
        return {};
    } else if constexpr (IsEnum<T>) {
        return read_enum(node, out);
    } else {
        // Stops the build for a field type that has no reading rule, instead of failing at run
        // time.
        static_assert(IsRecord<T>, "no JSON form for this type");
        return read_record(node, out);
    }
}

}  // namespace

// One unusable value fails the whole document; no partly read Settings is returned.
std::expected<Settings, std::string> read_settings(const Node& node) {
    Settings settings;
    if (auto read_root = read(node, settings); !read_root) {
        const ReadError& failure = read_root.error();
        // The path is empty when the root itself is refused, for example a string in place of the
        // object; the message then stands without a leading ": ".
        if (failure.path.empty()) return std::unexpected(failure.message);
        return std::unexpected(fmt::format("{}: {}", failure.path, failure.message));
    }
    return settings;
}

}  // namespace reelwarden::settings::settings_json
