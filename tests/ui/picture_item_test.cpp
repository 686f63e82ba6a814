/*
 * Tests where a picture lands in its box, first as plain arithmetic through contain_rect, then by
 * grabbing a window that shows a PictureItem. The window tests share one scene, a square picture
 * in an item twice as wide as high, so that letterboxing and stretching give different colours at
 * the sides.
 */
#include "ui/picture_item.h"

#include <QQuickWindow>
#include <QSGRendererInterface>
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "support/gui_application.h"

namespace reelwarden::ui {
namespace {

TEST(ContainRect, KeepsTheWholePictureCentred) {
    struct Case {
        QSizeF image, box;
        QRectF expected;
    };
    // The smaller of the two scales wins: 6000 x 4000 in 144 x 144 scales by 0.024 to 144 x 96,
    // leaving 48 to split into 24 above and below. Halves are kept, as in 7.5. A zero side in the
    // image or the box gives an empty rectangle.
    for (const Case& c :
         {Case{{6000, 4000}, {144, 144}, {0, 24, 144, 96}}, Case{{4000, 6000}, {144, 144}, {24, 0, 96, 144}},
          Case{{1920, 1080}, {144, 96}, {0, 7.5, 144, 81}}, Case{{100, 100}, {200, 100}, {50, 0, 100, 100}},
          Case{{0, 0}, {144, 144}, {}}, Case{{100, 0}, {144, 144}, {}}, Case{{100, 100}, {0, 50}, {}}}) {
        SCOPED_TRACE(::testing::Message()
                     << c.image.width() << "x" << c.image.height() << " in " << c.box.width() << "x" << c.box.height());
        EXPECT_EQ(contain_rect(c.image, c.box), c.expected);
    }
}

// A 50 × 50 red square given to a 200 × 100 item on a white window.
struct RedSquareScene {
    // The picture hangs under the window's content item, so the window is declared first and
    // destroyed last.
    QQuickWindow window;
    PictureItem picture{window.contentItem()};

    RedSquareScene() {
        window.setColor(Qt::white);
        window.resize(200, 100);
        picture.setSize({200, 100});
        QImage red(50, 50, QImage::Format_RGB32);
        red.fill(Qt::red);
        picture.set_image(red);
    }
};

// The grabbed window's colour at a point given in item coordinates (the grab may be scaled).
QColor colour_at(const QImage& shot, int x, int y) {
    // The window is 200 wide in item units. On a grab 400 pixels wide the scale is 2, and x 147 is
    // read at 294.
    const double scale = shot.width() / 200.0;
    return QColor(shot.pixel(int(x * scale), int(y * scale)));
}

TEST(PictureItem, DrawsTheImageLetterboxed) {
    testing::gui_application();
    // The graphics API has to be chosen before a window sets up its scene graph. Software
    // rendering needs no GPU.
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    RedSquareScene scene;
    PictureItem& picture = scene.picture;
    EXPECT_EQ(picture.implicitWidth(), 50);
    EXPECT_EQ(picture.implicitHeight(), 50);
    scene.window.show();

    const QImage shot = scene.window.grabWindow();
    ASSERT_FALSE(shot.isNull());
    // The square grows to 100 x 100 and covers x from 50 to 150; 52 and 147 lie just within its
    // edges.
    EXPECT_EQ(colour_at(shot, 100, 50), QColor(Qt::red));
    EXPECT_EQ(colour_at(shot, 52, 50), QColor(Qt::red));
    EXPECT_EQ(colour_at(shot, 147, 50), QColor(Qt::red));
    EXPECT_EQ(colour_at(shot, 20, 50), QColor(Qt::white)) << "the sides stay empty: the square is not stretched";
    EXPECT_EQ(colour_at(shot, 180, 50), QColor(Qt::white));

    // An empty image must clear both the drawn picture and the implicit size, not leave the last
    // ones standing.
    picture.set_image({});
    const QImage cleared = scene.window.grabWindow();
    EXPECT_EQ(QColor(cleared.pixel(cleared.width() / 2, cleared.height() / 2)), QColor(Qt::white));
    EXPECT_EQ(picture.implicitWidth(), 0);
}

TEST(PictureItem, FillStretchesThePictureOverTheItem) {
    testing::gui_application();
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    RedSquareScene scene;
    scene.picture.set_fill(true);
    scene.window.show();

    const QImage shot = scene.window.grabWindow();
    ASSERT_FALSE(shot.isNull());
    // Two points near opposite corners, the centre, and (20, 50), which is white when the same
    // square is letterboxed.
    for (const auto& [x, y] : std::vector<std::pair<int, int>>{{3, 3}, {196, 96}, {100, 50}, {20, 50}})
        EXPECT_EQ(colour_at(shot, x, y), QColor(Qt::red)) << x << "," << y;
}

}  // namespace
}  // namespace reelwarden::ui
