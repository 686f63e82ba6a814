/*
 * Checks that a tile's drag picture is cut from a larger image at the display scale, clipped to
 * that image and given rounded corners. The picture tests feed plain filled images to
 * tile_picture, so size, alpha and one colour channel are enough to judge the result; the last
 * test calls corner_coverage directly.
 */
#include "ui/ingest/drag_picture.h"

#include <gtest/gtest.h>

namespace reelwarden::ui::ingest {
namespace {

QImage opaque(int width, int height) {
    QImage image(width, height, QImage::Format_RGBA8888);
    image.fill(QColor(10, 20, 30, 255));
    return image;
}

TEST(DragPicture, CropAndRadiusFollowTheScale) {
    struct Case {
        double scale;
        int width, height, radius;
    };
    for (const Case c : {Case{1.0, 124, 128, 10}, Case{1.5, 186, 192, 15}, Case{2.0, 248, 256, 20}}) {
        SCOPED_TRACE(c.scale);
        // The tile is given unscaled and the image in scaled pixels: at 1.5, 124 x 128 becomes 186
        // x 192.
        const QImage picture = tile_picture(opaque(1000, 1000), QRectF(8, 8, 124, 128), c.scale);
        ASSERT_EQ(picture.width(), c.width);
        ASSERT_EQ(picture.height(), c.height);
        // The corner pixel is outside the rounded corner, the middle of the edge fully inside.
        EXPECT_EQ(qAlpha(picture.pixel(0, 0)), 0);
        EXPECT_EQ(qAlpha(picture.pixel(c.width / 2, 0)), 255);
        EXPECT_EQ(qAlpha(picture.pixel(c.radius, c.radius)), 255);
        // Red is 10 and blue 30 in the source, so swapped channels would show here.
        EXPECT_EQ(qRed(picture.pixel(c.width / 2, c.height / 2)), 10);
    }
}

TEST(DragPicture, ATileAtTheEdgeIsCutAndOneOutsideGivesNothing) {
    // Only x 150 to 199 and y 100 to 199 lie in the image, hence 50 x 100.
    EXPECT_EQ(tile_picture(opaque(200, 200), QRectF(150, 100, 124, 128), 1.0).size(), QSize(50, 100));
    EXPECT_TRUE(tile_picture(opaque(200, 200), QRectF(201, 0, 124, 128), 1.0).isNull());
    // The last row is 199, so a tile starting at 200 shares no pixel.
    EXPECT_TRUE(tile_picture(opaque(200, 200), QRectF(0, 200, 124, 128), 1.0).isNull());
    EXPECT_TRUE(tile_picture(QImage(), QRectF(0, 0, 124, 128), 1.0).isNull());
}

TEST(DragPicture, TransparentPixelsStayTransparent) {
    QImage clear(300, 300, QImage::Format_RGBA8888);
    clear.fill(Qt::transparent);
    const QImage picture = tile_picture(clear, QRectF(0, 0, 124, 128), 1.0);
    // The centre is far from the rounded corners, so its zero alpha comes from the source.
    EXPECT_EQ(qAlpha(picture.pixel(62, 64)), 0);
}

TEST(DragPicture, CoverageFadesOverAboutOnePixel) {
    EXPECT_DOUBLE_EQ(corner_coverage(5, 5, 124, 128, 0), 1.0);
    EXPECT_DOUBLE_EQ(corner_coverage(60, 60, 124, 128, 10), 1.0);
    EXPECT_DOUBLE_EQ(corner_coverage(0, 0, 124, 128, 10), 0.0);
    // The pixel's centre (2.5, 3.5) is about 9.92 from the arc's centre (10, 10), just within the
    // radius.
    const double edge = corner_coverage(2, 3, 124, 128, 10);  // on the arc of the corner
    EXPECT_GT(edge, 0.0);
    EXPECT_LT(edge, 1.0);
}

}  // namespace
}  // namespace reelwarden::ui::ingest
