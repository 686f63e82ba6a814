/*
 * Draws a pictogram from the program's resources in the colour the request names: the SVG is
 * rendered onto a transparent image, then recoloured through its alpha. A request with an unusable
 * name or colour gives a blank image and a warning.
 */
#include "ui/icon_provider.h"

#include <QPainter>
#include <QRegularExpression>
#include <QSvgRenderer>

#include "base/logging.h"
#include "desktop/qt_text.h"

namespace reelwarden::ui {
namespace {

constexpr int fallback_size = 16;

// Admits no dot or slash, so a name stays within the icons folder.
bool is_pictogram_name(const QString& name) {
    static const QRegularExpression pattern(QStringLiteral("^[a-z0-9_-]+$"));
    return pattern.match(name).hasMatch();
}

}  // namespace

IconProvider::IconProvider() : QQuickImageProvider(QQuickImageProvider::Image) {}

// SourceIn takes the fill's colour but keeps the shape's alpha: under an opaque colour, a pixel of
// alpha 128 stays at 128.
QImage tint(const QImage& shape, const QColor& color) {
    QImage tinted = shape.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&tinted);
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(tinted.rect(), color);
    return tinted;
}

// The id "star/ff8800" asks for star.svg in #ff8800.
QImage IconProvider::requestImage(const QString& id, QSize* size, const QSize& requested_size) {
    const QString name = id.section(u'/', 0, 0);
    const QColor color(u'#' + id.section(u'/', 1, 1));
    QSvgRenderer renderer;
    if (is_pictogram_name(name)) renderer.load(QStringLiteral(":/Reelwarden/resources/icons/%1.svg").arg(name));
    const QSize natural = renderer.isValid() ? renderer.defaultSize() : QSize(fallback_size, fallback_size);
    if (size) *size = natural;
    // Each side falls back on its own: a natural 24x24 with 48x0 requested gives 48x24.
    const QSize target(requested_size.width() > 0 ? requested_size.width() : natural.width(),
                       requested_size.height() > 0 ? requested_size.height() : natural.height());
    QImage shape(target, QImage::Format_ARGB32_Premultiplied);
    shape.fill(Qt::transparent);
    // A refused name loads nothing, so it ends here like a missing file.
    if (!renderer.isValid() || !color.isValid()) {
        base::logging::get("reelwarden::ui")->warn("no pictogram for {:?}", desktop::utf8_text(id));
        return shape;
    }
    QPainter painter(&shape);
    renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(target)));
    painter.end();
    return tint(shape, color);
}

}  // namespace reelwarden::ui
