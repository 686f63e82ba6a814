// The decoded pictures held against the budget: their bytes kept as they come and go, and which leave first.
#include "ui/held_pictures.h"

#include <gtest/gtest.h>

#include <string>

namespace reelwarden::ui {
namespace {

struct Picture {
    std::uint64_t bytes = 0;
    std::uint64_t stamp = 0;
};

std::uint64_t bytes_of(const Picture& picture) { return picture.bytes; }

using Held = HeldPictures<int, Picture>;
using Other = HeldPictures<std::string, Picture>;

std::uint64_t summed(const Held& held) {
    std::uint64_t bytes = 0;
    for (const auto& [key, picture] : held.entries()) bytes += picture.bytes;
    return bytes;
}

std::vector<int> use_order(const Held& held) {
    std::vector<int> keys;
    for (const auto& [stamp, key] : held.by_use()) keys.push_back(key);
    return keys;
}

// Every change keeps the count equal to what a recount gives, and the use order to the stamps.
TEST(HeldPictures, KeepsTheirBytesAndUseOrderThroughEveryChange) {
    Held held(bytes_of);
    held.put(1, {100, 5});
    held.put(2, {200, 3});
    held.put(3, {300, 9});
    EXPECT_EQ(held.bytes(), 600u);
    EXPECT_EQ(use_order(held), (std::vector<int>{2, 1, 3}));

    held.put(1, {50, 10});  // a picture made again replaces the one it held, and is the latest used
    EXPECT_EQ(held.bytes(), 550u);
    EXPECT_EQ(use_order(held), (std::vector<int>{2, 3, 1}));
    held.restamp(2, 11);
    held.restamp(7, 12);  // nothing held there: nothing changes
    EXPECT_EQ(use_order(held), (std::vector<int>{3, 1, 2}));
    EXPECT_TRUE(held.erase(3));
    EXPECT_FALSE(held.erase(3));
    EXPECT_EQ(held.bytes(), summed(held));
    EXPECT_EQ(use_order(held), (std::vector<int>{1, 2}));

    for (int key = 10; key < 20; ++key)
        held.put(key, {static_cast<std::uint64_t>(key), static_cast<std::uint64_t>(key)});
    held.erase_if([](const auto& entry) { return entry.first % 2 == 1; });
    EXPECT_EQ(held.bytes(), summed(held));
    EXPECT_EQ(held.size(), 6u);  // 2, 10, 12, 14, 16, 18
    // Taken out to be held under other keys, with their stamps.
    auto taken = held.take_if([](const auto& entry) { return entry.first >= 10; });
    ASSERT_EQ(taken.size(), 5u);
    EXPECT_EQ(held.bytes(), 200u);
    for (auto& [key, picture] : taken) held.put(key + 100, picture);
    EXPECT_EQ(held.bytes(), summed(held));
    EXPECT_EQ(use_order(held), (std::vector<int>{110, 2, 112, 114, 116, 118}));
    held.clear();
    EXPECT_EQ(held.bytes(), 0u);
    EXPECT_TRUE(held.by_use().empty());
}

TEST(HeldPictures, DropTheLeastRecentlyUsedUntilTheRestFits) {
    constexpr std::uint64_t thumb = 480 * 320 * 4;  // 614,400 bytes
    constexpr std::uint64_t budget = 64ull << 20;
    Held thumbs(bytes_of);
    const Other none(bytes_of);
    for (int i = 0; i < 300; ++i)
        thumbs.put(i, {thumb, static_cast<std::uint64_t>(300 - i)});  // the last is the oldest
    const auto never = [](const auto&) { return false; };
    const auto [dropped, no_previews] = choose_evictions(thumbs, never, none, never, thumbs.bytes() - budget);
    // 184,320,000 bytes down to at most 67,108,864: 191 go, 109 stay.
    ASSERT_EQ(dropped.size(), 191u);
    EXPECT_TRUE(no_previews.empty());
    EXPECT_EQ(dropped.front(), 299);
    EXPECT_EQ(dropped.back(), 109);

    // Nothing over: nothing goes; too few that may go: all of them go, and what is kept stays.
    EXPECT_TRUE(choose_evictions(thumbs, never, none, never, 0).first.empty());
    const auto [all_but_kept, nothing] = choose_evictions(
        thumbs, [](int key) { return key >= 10; }, none, never, thumbs.bytes());
    EXPECT_EQ(all_but_kept, (std::vector<int>{9, 8, 7, 6, 5, 4, 3, 2, 1, 0}));
    EXPECT_TRUE(choose_evictions(
                    thumbs, [](int) { return true; }, none, never, thumbs.bytes())
                    .first.empty());
}

// Thumbnails and previews leave in the order of their one clock; of equal stamps the thumbnail first; what
// is kept is passed over wherever it stands.
TEST(HeldPictures, BothKindsLeaveByTheirOneClock) {
    Held thumbs(bytes_of);
    Other previews(bytes_of);
    thumbs.put(1, {10, 1});
    previews.put("old", {40, 2});
    thumbs.put(2, {10, 3});
    previews.put("shown", {40, 0});
    previews.put("tied", {40, 3});
    thumbs.put(3, {10, 8});
    const auto [gone_thumbs, gone_previews] = choose_evictions(
        thumbs, [](int) { return false; }, previews, [](const std::string& key) { return key == "shown"; }, 61);
    EXPECT_EQ(gone_thumbs, (std::vector<int>{1, 2}));
    EXPECT_EQ(gone_previews, (std::vector<std::string>{"old", "tied"}));
}

}  // namespace
}  // namespace reelwarden::ui
