#include "media/picture_fit.h"

#include <gtest/gtest.h>

using namespace reelwarden::media;

namespace {

using Size = std::pair<std::uint32_t, std::uint32_t>;

struct Case {
    std::uint32_t width, height, box, least;
    Size fitted_to, fitted_within;
};

}  // namespace

// The thumbnails fill their box; video frames and previews only ever shrink, and a video scaler gets at
// least 2 pixels a side.
TEST(PictureFit, FitToEnlargesFitWithinNeverDoes) {
    for (const Case& c : {
             Case{1920, 1080, 480, 2, {480, 270}, {480, 270}},
             Case{480, 270, 480, 2, {480, 270}, {480, 270}},
             Case{100, 1, 480, 2, {480, 5}, {100, 2}},
             Case{1, 1, 480, 2, {480, 480}, {2, 2}},
             Case{4096, 2160, 480, 2, {480, 253}, {480, 253}},
             Case{200, 100, 480, 1, {480, 240}, {200, 100}},
             Case{6000, 4000, 480, 1, {480, 320}, {480, 320}},
             Case{1, 3000, 480, 1, {1, 480}, {1, 480}},
             Case{6000, 4000, 2560, 1, {2560, 1707}, {2560, 1707}},
             Case{960, 3, 480, 1, {480, 2}, {480, 2}},    // 1.5 rounds away from zero
             Case{481, 1, 480, 1, {480, 1}, {480, 1}},    // the short side never reaches 0
             Case{0, 0, 480, 2, {2, 2}, {2, 2}},          // a frame without size still gets a scaler's least
             Case{0xFFFFFFFF, 1, 480, 1, {480, 1}, {480, 1}},
         }) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height << " into " << c.box);
        EXPECT_EQ(fit_to(c.width, c.height, c.box, c.least), c.fitted_to);
        EXPECT_EQ(fit_within(c.width, c.height, c.box, c.least), c.fitted_within);
    }
}
