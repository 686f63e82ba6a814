#pragma once
// Decoded pictures held in memory by key, each with its last use: their bytes are kept as they change and
// their uses in order, so that the budget costs nothing to look at and the least recently used are found
// without sorting; and which of them leave when the budget is passed.
#include <algorithm>
#include <cstdint>
#include <iterator>
#include <map>
#include <set>
#include <utility>
#include <vector>

namespace reelwarden::ui {

// `Entry` has a `stamp` (its last use); `bytes_of` tells what an entry holds in memory.
template <class Key, class Entry>
class HeldPictures {
public:
    using BytesOf = std::uint64_t (*)(const Entry&);
    using Entries = std::map<Key, Entry>;
    using UseOrder = std::set<std::pair<std::uint64_t, Key>>;  // (stamp, key), the least recently used first

    explicit HeldPictures(BytesOf bytes_of) : bytes_of_(bytes_of) {}

    const Entries& entries() const { return entries_; }
    const UseOrder& by_use() const { return by_use_; }
    std::uint64_t bytes() const { return bytes_; }
    std::uint64_t bytes_of(const Entry& entry) const { return bytes_of_(entry); }
    std::size_t size() const { return entries_.size(); }
    bool contains(const Key& key) const { return entries_.contains(key); }
    const Entry* find(const Key& key) const {
        const auto found = entries_.find(key);
        return found == entries_.end() ? nullptr : &found->second;
    }

    // Holds `entry` under `key`, in place of what the key held.
    void put(const Key& key, Entry entry) {
        erase(key);
        bytes_ += bytes_of_(entry);
        by_use_.emplace(entry.stamp, key);
        entries_.emplace(key, std::move(entry));
    }

    // A later use of what `key` holds.
    void restamp(const Key& key, std::uint64_t stamp) {
        const auto found = entries_.find(key);
        if (found == entries_.end()) return;
        by_use_.erase({found->second.stamp, key});
        found->second.stamp = stamp;
        by_use_.emplace(stamp, key);
    }

    bool erase(const Key& key) {
        const auto found = entries_.find(key);
        if (found == entries_.end()) return false;
        drop(found);
        return true;
    }

    // `leaves` sees each (key, entry) pair; those it chooses go.
    template <class Predicate>
    void erase_if(Predicate leaves) {
        for (auto it = entries_.begin(); it != entries_.end();) it = leaves(*it) ? drop(it) : std::next(it);
    }

    // Takes out what `leaves` chooses, in key order, to be held again under other keys.
    template <class Predicate>
    std::vector<std::pair<Key, Entry>> take_if(Predicate leaves) {
        std::vector<std::pair<Key, Entry>> taken;
        for (auto it = entries_.begin(); it != entries_.end();) {
            if (!leaves(*it)) {
                ++it;
                continue;
            }
            taken.emplace_back(it->first, std::move(it->second));
            bytes_ -= bytes_of_(taken.back().second);
            by_use_.erase({taken.back().second.stamp, it->first});
            it = entries_.erase(it);
        }
        return taken;
    }

    void clear() {
        entries_.clear();
        by_use_.clear();
        bytes_ = 0;
    }

private:
    typename Entries::iterator drop(typename Entries::iterator at) {
        bytes_ -= bytes_of_(at->second);
        by_use_.erase({at->second.stamp, at->first});
        return entries_.erase(at);
    }

    BytesOf bytes_of_;
    Entries entries_;
    UseOrder by_use_;
    std::uint64_t bytes_ = 0;
};

// The keys to drop from `a` and from `b` so that `excess` bytes leave: the least recently used of both
// first (of equal stamps, `a`'s), passing over what `kept_a` and `kept_b` keep, until the excess is
// covered or nothing else may go. Costs what it drops and what it passes over, never a sort.
template <class KeyA, class EntryA, class KeyB, class EntryB, class KeptA, class KeptB>
std::pair<std::vector<KeyA>, std::vector<KeyB>> choose_evictions(const HeldPictures<KeyA, EntryA>& a, KeptA kept_a,
                                                                 const HeldPictures<KeyB, EntryB>& b, KeptB kept_b,
                                                                 std::uint64_t excess) {
    std::pair<std::vector<KeyA>, std::vector<KeyB>> chosen;
    auto next_a = a.by_use().begin();
    auto next_b = b.by_use().begin();
    const auto lower = [&](std::uint64_t bytes) { excess -= std::min(excess, bytes); };
    while (excess > 0 && (next_a != a.by_use().end() || next_b != b.by_use().end())) {
        const bool take_a = next_b == b.by_use().end() ||
                            (next_a != a.by_use().end() && next_a->first <= next_b->first);
        if (take_a) {
            const KeyA& key = (next_a++)->second;
            if (kept_a(key)) continue;
            lower(a.bytes_of(*a.find(key)));
            chosen.first.push_back(key);
        } else {
            const KeyB& key = (next_b++)->second;
            if (kept_b(key)) continue;
            lower(b.bytes_of(*b.find(key)));
            chosen.second.push_back(key);
        }
    }
    return chosen;
}

}  // namespace reelwarden::ui
