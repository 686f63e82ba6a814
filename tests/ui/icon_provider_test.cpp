/*
 * Asks the provider for pictograms by an id made of a name, a slash and a hex colour, then judges
 * the result by single pixels and sizes. Each test first calls gui_application, then works on a
 * provider or the tint function directly, with no QML engine between.
 */
#include "ui/icon_provider.h"

#include <gtest/gtest.h>

#include "support/gui_application.h"

namespace reelwarden::ui {
namespace {

// Counts fully opaque pixels only; a half-covered edge pixel does not count.
int opaque_pixels(const QImage& image) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) count += qAlpha(image.pixel(x, y)) == 255;
    return count;
}

TEST(IconProvider, PaintsThePictogramInTheAskedColour) {
    testing::gui_application();
    IconProvider provider;
    QSize natural;
    const QImage plus = provider.requestImage(QStringLiteral("plus/c62828"), &natural, QSize(32, 32));
    // The natural size is the drawing's own, whatever size was asked for.
    EXPECT_EQ(natural, QSize(16, 16));
    ASSERT_EQ(plus.size(), QSize(32, 32));
    // The centre lies on both strokes of the plus; a corner on none.
    EXPECT_EQ(plus.pixelColor(16, 16), QColor(0xC62828));
    EXPECT_EQ(qAlpha(plus.pixel(1, 1)), 0);
}

TEST(IconProvider, KeepsTheColoursAlpha) {
    testing::gui_application();
    IconProvider provider;
    // Eight digits put the alpha first: 80 is the alpha, ffffff the white.
    const QImage plus = provider.requestImage(QStringLiteral("plus/80ffffff"), nullptr, QSize(32, 32));
    const QColor centre = plus.pixelColor(16, 16);
    EXPECT_EQ(centre.alpha(), 0x80);
    EXPECT_EQ(centre.red(), 255);
}

TEST(IconProvider, NaturalSizeComesFromTheDrawing) {
    testing::gui_application();
    IconProvider provider;
    QSize natural;
    // A default QSize is invalid, which stands for no size asked.
    const QImage star = provider.requestImage(QStringLiteral("star-filled/000000"), &natural, QSize());
    EXPECT_EQ(natural, QSize(12, 12));
    EXPECT_EQ(star.size(), QSize(12, 12));
    EXPECT_GT(opaque_pixels(star), 10);
}

TEST(IconProvider, UnknownOrUnsafeNamesDrawNothing) {
    testing::gui_application();
    IconProvider provider;
    for (const char* id : {"no-such-pictogram/000000", "../icons/plus/000000", "plus/not-a-colour", ""}) {
        SCOPED_TRACE(id);
        const QImage image = provider.requestImage(QString::fromUtf8(id), nullptr, QSize(16, 16));
        // Even a refused id gives an image of the asked size, just with nothing opaque in it.
        EXPECT_EQ(image.size(), QSize(16, 16));
        EXPECT_EQ(opaque_pixels(image), 0);
    }
}

TEST(IconProvider, TintReplacesColourAndKeepsCoverage) {
    testing::gui_application();
    // One opaque and one transparent pixel: the first must take the new colour, the second must
    // stay clear.
    QImage shape(2, 1, QImage::Format_ARGB32_Premultiplied);
    shape.setPixelColor(0, 0, QColor(0, 0, 0, 255));
    shape.setPixelColor(1, 0, QColor(0, 0, 0, 0));
    const QImage tinted = tint(shape, QColor(0x3D8BFD));
    EXPECT_EQ(tinted.pixelColor(0, 0), QColor(0x3D8BFD));
    EXPECT_EQ(tinted.pixelColor(1, 0).alpha(), 0);
}

}  // namespace
}  // namespace reelwarden::ui
