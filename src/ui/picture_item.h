#pragma once
// Draws a QImage inside the item, whole and with its aspect kept (Qt 6.4's Image takes no QImage):
// thumbnails, inline video frames and the loupe's pictures.
#include <QImage>
#include <QQuickItem>
#include <QRectF>

namespace reelwarden::ui {

// The largest rectangle of `image`'s aspect inside `box`, centred in it; empty without a picture.
QRectF contain_rect(QSizeF image, QSizeF box);

class PictureItem : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QImage image READ image WRITE set_image NOTIFY image_changed)
    // Stretches the picture over the whole item instead of fitting it (the zoomed picture is sized to
    // its aspect by its host).
    Q_PROPERTY(bool fill READ fill WRITE set_fill NOTIFY fill_changed)
public:
    explicit PictureItem(QQuickItem* parent = nullptr);

    QImage image() const { return image_; }
    // Its pixel size becomes the item's implicit size.
    void set_image(const QImage& image);
    bool fill() const { return fill_; }
    void set_fill(bool fill);

Q_SIGNALS:
    void image_changed();
    void fill_changed();

protected:
    QSGNode* updatePaintNode(QSGNode* old, UpdatePaintNodeData* data) override;
    void geometryChange(const QRectF& now, const QRectF& before) override;

private:
    QImage image_;
    bool texture_stale_ = true;
    bool fill_ = false;
};

}  // namespace reelwarden::ui
