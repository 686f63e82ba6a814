#pragma once
// Paints the program's one-colour pictograms in the colour an Icon asks for.
#include <QQuickImageProvider>

namespace reelwarden::ui {

// Image ids are "<pictogram>/<colour>", the colour as hex digits RRGGBB or AARRGGBB (no '#', which
// would start a URL fragment). Pictograms are resources/icons/<pictogram>.svg.
class IconProvider : public QQuickImageProvider {
public:
    IconProvider();
    QImage requestImage(const QString& id, QSize* size, const QSize& requested_size) override;
};

// Every opaque pixel of `shape` in `color`, keeping the shape's coverage as alpha.
QImage tint(const QImage& shape, const QColor& color);

}  // namespace reelwarden::ui
