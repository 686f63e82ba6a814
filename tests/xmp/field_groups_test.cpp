/*
 * Pins the tables of metadata field groups and thumbnail tokens for photos, video and audio: their
 * sizes, their order and some labels. A field added, moved or renamed there needs the matching
 * numbers and positions changed here.
 */
#include "xmp/field_groups.h"

#include <gtest/gtest.h>

using namespace reelwarden;
using namespace reelwarden::xmp;

namespace {
// Keeps the order of the fields and copies each key into a string of its own.
std::vector<std::string> keys_of(const FieldGroup& group) {
    std::vector<std::string> keys;
    for (const auto& field : group.fields) keys.emplace_back(field.key);
    return keys;
}
std::size_t field_count(const std::vector<FieldGroup>& groups) {
    std::size_t count = 0;
    for (const auto& group : groups) count += group.fields.size();
    return count;
}
}  // namespace

TEST(FieldGroups, PhotosGetTheIptcGroupsAndClipsTheirProductionGroupFirst) {
    const auto photos = metadata_fields_for_kind(base::MediaType::Photo);
    ASSERT_EQ(photos.size(), 5u);
    EXPECT_EQ(photos[0].label, "Image content");
    EXPECT_EQ(photos[0].key, "content");
    EXPECT_EQ(field_count(photos), 31u);

    const auto video = metadata_fields_for_kind(base::MediaType::Video);
    ASSERT_EQ(video.size(), 6u);
    // The six fields of the production group come on top of the 31 that photos have: 31 + 6 = 37.
    EXPECT_EQ(field_count(video), 37u);
    EXPECT_EQ(video[0].hint, "from file \u00B7 saved to sidecar");
    EXPECT_EQ(keys_of(video[0]),
              (std::vector<std::string>{"slate_scene", "slate_shot", "slate_take", "reel", "camera_label", "note"}));
    EXPECT_TRUE(video[0].fields[0].pair_with_next);
    EXPECT_TRUE(video[0].fields[2].pair_with_next);
    EXPECT_EQ(video[1].label, "Content");

    const auto audio = metadata_fields_for_kind(base::MediaType::Audio);
    EXPECT_EQ(keys_of(audio[0]),
              (std::vector<std::string>{"production", "slate_scene", "slate_take", "reel", "good_take", "note"}));
    EXPECT_EQ(audio[0].fields[3].label, "Tape");
    // A key alone doesn't settle how a field looks: reel is Tape in the audio group but Reel when
    // looked up by key, and slate_scene is paired in the video group but not here.
    EXPECT_EQ(metadata_field_by_key("reel")->label, "Reel");
    EXPECT_FALSE(metadata_field_by_key("slate_scene")->pair_with_next);
    EXPECT_EQ(base::media_type_of(base::MediaKind::Raw), base::MediaType::Photo);
    EXPECT_EQ(base::media_type_of(base::MediaKind::Audio), base::MediaType::Audio);
}

TEST(FieldGroups, TokenRowsPerMediaType) {
    EXPECT_EQ(thumbnail_token_rows(base::MediaType::Photo).size(), 10u);
    const auto video = thumbnail_token_rows(base::MediaType::Video);
    ASSERT_EQ(video.size(), 14u);
    EXPECT_EQ(video[0], (ThumbnailTokenRow{"File name with extension (_DSC9011.ARW)", "Filename", "filename"}));
    const auto audio = thumbnail_token_rows(base::MediaType::Audio);
    ASSERT_EQ(audio.size(), 13u);
    // The order counts as well as the size: circled has to stay the last audio row.
    EXPECT_EQ(audio.back().key, "circled");
}
