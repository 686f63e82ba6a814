/*
 * Paints PathItem into an in-memory picture and reads single pixels back, and tests the parser
 * behind its commands on its own. The item's outline is given in view box units and stretched to
 * the item's size on each axis separately, so the probes are placed by converting pixels back into
 * the view box.
 */
#include "ui/path_item.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

#include "support/gui_application.h"

namespace reelwarden::ui {
namespace {

// The item drawn on a white picture of its own size.
QImage drawn(PathItem& item) {
    QImage image(item.width(), item.height(), QImage::Format_ARGB32);
    // A new QImage holds undefined pixels; the white ground makes "nothing drawn" a colour that
    // can be tested.
    image.fill(Qt::white);
    QPainter painter(&image);
    item.paint(&painter);
    return image;
}

TEST(PathItem, FillsTheOutlineScaledFromItsViewBox) {
    testing::gui_application();
    PathItem item;
    item.setSize({200, 100});
    item.set_view_width(100);
    item.set_view_height(100);
    item.set_fill_color(QColor("#FF0000"));
    item.set_commands("M 0 0 L 100 0 L 0 100 Z");  // the triangle above the falling diagonal
    const QImage image = drawn(item);
    // Probes are picture pixels. In the view box a point is inside when x + y is below 100: (10,
    // 80) is (5, 80), sum 85, inside; (190, 90) is (95, 90), sum 185, outside.
    struct Probe {
        int x, y;
        bool inside;
    };
    // x is halved into the view box: (150, 10) is (75, 10), inside; (120, 60) is (60, 60), outside.
    for (const Probe& p : {Probe{20, 10, true}, Probe{150, 10, true}, Probe{120, 60, false}, Probe{190, 90, false},
                           Probe{10, 80, true}}) {
        SCOPED_TRACE(::testing::Message() << p.x << "," << p.y);
        EXPECT_EQ(image.pixelColor(p.x, p.y), p.inside ? QColor("#FF0000") : QColor(Qt::white));
    }
}

TEST(PathItem, AHistogramOutlineRisesFromItsBaseline) {
    testing::gui_application();
    PathItem item;
    item.setSize({368, 215.625});
    item.set_view_width(256);
    item.set_view_height(150);
    // Pixel x 90 is 90 * 256 / 368, about 63, under the full half; x 300 is about 209, where the
    // outline lies on the baseline. No fill colour is set, so the default black shows.
    item.set_commands("M 0 150 L 0 0.0 L 127 0.0 L 128 150.0 L 255 150.0 L 255 150 Z");  // full left half
    const QImage image = drawn(item);
    EXPECT_EQ(image.pixelColor(90, 100), QColor(Qt::black));
    EXPECT_EQ(image.pixelColor(300, 100), QColor(Qt::white));
}

TEST(ParsePathCommands, ReadsWhatThePathsHoldAndRefusesTheRest) {
    struct Case {
        const char* text;
        bool readable;
        int elements;
    };
    // Z adds an element when it has to draw a line back to the start, hence 4 for one move, two
    // lines and Z. Empty text is a readable path without elements; a missing coordinate, a curve,
    // a word for a number and lower-case commands are refused.
    for (const Case& c : {Case{"M4 8.5L6.8 11.3L12 5.5", true, 3}, Case{"M 0 50 L 1,2.5 L 2 -3 Z", true, 4},
                          Case{"", true, 0}, Case{"M 0 0 L 5", false, 0}, Case{"M 0 0 C 1 1 2 2 3 3", false, 0},
                          Case{"M 0 0 L x 1", false, 0}, Case{"m 0 0 l 1 1", false, 0}}) {
        SCOPED_TRACE(c.text);
        const auto path = parse_path_commands(QString::fromUtf8(c.text));
        ASSERT_EQ(path.has_value(), c.readable);
        if (path) {
            EXPECT_EQ(path->elementCount(), c.elements);
        }
    }
}

TEST(PathItem, DamagedCommandsDrawNothing) {
    testing::gui_application();
    PathItem item;
    item.setSize({100, 100});
    item.set_commands("M 0 0 L 100 0 L 0 100 Z");
    // The last pair lacks its y. The whole text is refused, and the triangle set before must not
    // linger.
    item.set_commands("M 0 0 L 100 0 L 0");
    EXPECT_EQ(drawn(item).pixelColor(10, 10), QColor(Qt::white));
}

}  // namespace
}  // namespace reelwarden::ui
