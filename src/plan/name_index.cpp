/*
 * Keeps a set of names in a hash table keyed by the part before the first dot, with the names that
 * share a head linked into a chain. Lookups find the head's slot, then walk its chain comparing
 * what follows the head. Names are compared byte by byte, so callers have to lower-case them
 * before inserting or asking.
 */
#include "plan/name_index.h"

#include <algorithm>
#include <functional>
#include <utility>

namespace reelwarden::plan {
namespace {

// The rest keeps its dot: "a.jpg.xmp" gives "a" and ".jpg.xmp", and an empty rest means a name
// without a dot.
std::pair<std::string_view, std::string_view> head_and_rest(std::string_view name) {
    const std::size_t dot = std::min(name.find('.'), name.size());
    return {name.substr(0, dot), name.substr(dot)};
}

std::size_t hash_of(std::string_view head) { return std::hash<std::string_view>{}(head); }

std::uint32_t tag_of(std::size_t hash) { return static_cast<std::uint32_t>(static_cast<std::uint64_t>(hash) >> 32); }

// `latest` is at least 1 for a stored name, so a used slot can't equal empty_slot.
std::uint64_t slot_value(std::uint32_t tag, std::uint32_t latest) {
    return static_cast<std::uint64_t>(tag) << 32 | latest;
}

std::uint32_t latest_in(std::uint64_t slot) { return static_cast<std::uint32_t>(slot); }

}  // namespace

// Needs a non-empty table, and an empty slot in it to end the search for an unknown head.
std::size_t NameIndex::slot_of(std::string_view head, std::size_t hash) const {
    const std::size_t mask = slots_.size() - 1;
    const std::uint32_t tag = tag_of(hash);
    for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
        const std::uint64_t slot = slots_[i];
        if (slot == empty_slot) return i;
        if (static_cast<std::uint32_t>(slot >> 32) == tag && head_of(names_[latest_in(slot) - 1]) == head) return i;
    }
}

std::uint32_t NameIndex::latest_of(std::string_view head) const {
    if (slots_.empty()) return 0;
    return latest_in(slots_[slot_of(head, hash_of(head))]);
}

void NameIndex::grow() {
    const std::size_t size = std::max<std::size_t>(16, slots_.size() * 2);
    const std::vector<std::uint64_t> old = std::exchange(slots_, std::vector<std::uint64_t>(size));
    for (const std::uint64_t slot : old) {
        if (slot == empty_slot) continue;
        const std::string_view head = head_of(names_[latest_in(slot) - 1]);
        // Names don't move, so the slot's value stays valid; only its place changes with the mask.
        slots_[slot_of(head, hash_of(head))] = slot;
    }
}

void NameIndex::insert(std::string_view name) {
    if (contains(name)) return;
    // Must run before the slot reference is taken, as growing replaces the vector. With 16 slots
    // the eighth head still fits; the next insert of a new name doubles them.
    if ((heads_ + 1) * 2 > slots_.size()) grow();
    const auto [head, rest] = head_and_rest(name);
    const std::size_t hash = hash_of(head);
    std::uint64_t& slot = slots_[slot_of(head, hash)];
    if (slot == empty_slot) ++heads_;
    names_.push_back({static_cast<std::uint32_t>(text_.size()), static_cast<std::uint32_t>(head.size()),
                      static_cast<std::uint32_t>(name.size()), latest_in(slot)});
    text_ += name;
    slot = slot_value(tag_of(hash), static_cast<std::uint32_t>(names_.size()));
}

bool NameIndex::contains(std::string_view name) const {
    const auto [head, rest] = head_and_rest(name);
    for (std::uint32_t at = latest_of(head); at != 0; at = names_[at - 1].next)
        if (rest_of(names_[at - 1]) == rest) return true;
    return false;
}

bool NameIndex::holds_base(std::string_view base) const {
    const auto [head, rest] = head_and_rest(base);
    std::uint32_t at = latest_of(head);
    // Every name under the head is the head alone or the head and '.': a base without a dot is held by any.
    if (at == 0 || rest.empty()) return at != 0;
    for (; at != 0; at = names_[at - 1].next) {
        const std::string_view r = rest_of(names_[at - 1]);
        // Base "a.jpg" is held by "a.jpg" and "a.jpg.xmp", but not by "a.jpgx".
        if (r.starts_with(rest) && (r.size() == rest.size() || r[rest.size()] == '.')) return true;
    }
    return false;
}

}  // namespace reelwarden::plan
