/*
 * Checks how the finer media kinds fold into three media types, and that each type keeps one
 * number both as a stored index and as a position in all_media_types. Reordering the types breaks
 * both tables here.
 */
#include "base/media_type.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <iterator>
#include <utility>

#include "support/index_table_cases.h"

namespace reelwarden::base {
namespace {

TEST(MediaType, RawAndJpegAreBothPhotos) {
    EXPECT_EQ(media_type_of(MediaKind::Raw), MediaType::Photo);
    EXPECT_EQ(media_type_of(MediaKind::Jpeg), MediaType::Photo);
    EXPECT_EQ(media_type_of(MediaKind::Video), MediaType::Video);
    EXPECT_EQ(media_type_of(MediaKind::Audio), MediaType::Audio);
}

// The windows show and read these very ints.
TEST(MediaType, EachTypeHasItsIndexBothWays) {
    testing::expect_indices("media type", media_type_indices,
                            {{MediaType::Photo, 0}, {MediaType::Video, 1}, {MediaType::Audio, 2}});
    for (const int index : {0, 1, 2}) EXPECT_EQ(media_type_nearest(index), media_type_indices.at(index));
    // An index outside 0 to 2 goes to the nearer end: -1 becomes 0, Photo, and 7 becomes 2, Audio.
    EXPECT_EQ(media_type_nearest(-1), MediaType::Photo);
    EXPECT_EQ(media_type_nearest(7), MediaType::Audio);
}
// What holds one thing per type is indexed by these places.
TEST(MediaType, EachTypeHasItsPlace) {
    const std::pair<MediaType, std::size_t> places[] = {
        {MediaType::Photo, 0}, {MediaType::Video, 1}, {MediaType::Audio, 2}};
    // Must stop the test on a mismatch, since the loop below indexes all_media_types with these
    // places.
    ASSERT_EQ(all_media_types.size(), std::size(places));
    for (const auto& [type, place] : places) {
        EXPECT_EQ(media_type_place(type), place);
        EXPECT_EQ(all_media_types[place], type);
    }
}
}  // namespace
}  // namespace reelwarden::base
