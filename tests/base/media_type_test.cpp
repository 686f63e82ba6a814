#include "base/media_type.h"

#include <gtest/gtest.h>

namespace reelwarden {
namespace {

TEST(MediaType, RawAndJpegAreBothPhotos) {
    EXPECT_EQ(media_type_of(MediaKind::Raw), MediaType::Photo);
    EXPECT_EQ(media_type_of(MediaKind::Jpeg), MediaType::Photo);
    EXPECT_EQ(media_type_of(MediaKind::Video), MediaType::Video);
    EXPECT_EQ(media_type_of(MediaKind::Audio), MediaType::Audio);
}

// The windows show and read these very ints.
TEST(MediaType, EachTypeHasItsIndexBothWays) {
    struct Case {
        MediaType type;
        int index;
    };
    for (const Case& c : {Case{MediaType::Photo, 0}, Case{MediaType::Video, 1}, Case{MediaType::Audio, 2}}) {
        SCOPED_TRACE(c.index);
        EXPECT_EQ(media_type_indices.index_of(c.type), c.index);
        EXPECT_EQ(media_type_indices.at(c.index), c.type);
        EXPECT_EQ(media_type_nearest(c.index), c.type);
    }
    EXPECT_EQ(media_type_indices.at(3), std::nullopt);
    EXPECT_EQ(media_type_nearest(-1), MediaType::Photo);
    EXPECT_EQ(media_type_nearest(7), MediaType::Audio);
}

}  // namespace
}  // namespace reelwarden
