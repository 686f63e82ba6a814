/*
 * Shows one image through a scene graph image node. Setting an image marks the texture stale and
 * asks for an update; the next updatePaintNode uploads it, while a resize or a fill change just
 * gives the node a new rectangle. The node is dropped when there is nothing to draw.
 */
#include "ui/picture_item.h"

#include <QQuickWindow>
#include <QSGImageNode>

namespace reelwarden::ui {

QRectF contain_rect(QSizeF image, QSizeF box) {
    if (image.width() <= 0 || image.height() <= 0 || box.width() <= 0 || box.height() <= 0) return {};
    // A 400 by 200 image in a 100 by 100 box becomes 100 by 50, placed 25 down.
    const QSizeF fitted = image.scaled(box, Qt::KeepAspectRatio);
    return {(box.width() - fitted.width()) / 2, (box.height() - fitted.height()) / 2, fitted.width(), fitted.height()};
}

PictureItem::PictureItem(QQuickItem* parent) : QQuickItem(parent) { setFlag(ItemHasContents); }

void PictureItem::set_image(const QImage& image) {
    // Frames arrive as new images every time; comparing their pixels would cost more than a redraw.
    if (image.cacheKey() == image_.cacheKey()) return;
    image_ = image;
    texture_stale_ = true;
    setImplicitSize(image_.width(), image_.height());
    update();
    Q_EMIT image_changed();
}

void PictureItem::set_fill(bool fill) {
    if (fill == fill_) return;
    fill_ = fill;
    update();
    Q_EMIT fill_changed();
}

void PictureItem::geometryChange(const QRectF& now, const QRectF& before) {
    QQuickItem::geometryChange(now, before);
    if (now.size() != before.size()) update();
}

QSGNode* PictureItem::updatePaintNode(QSGNode* old, UpdatePaintNodeData*) {
    auto* node = static_cast<QSGImageNode*>(old);
    const QRectF target = fill_ && !image_.isNull() ? QRectF(QPointF(), size())
                                                    : contain_rect(QSizeF(image_.size()), size());
    if (target.isEmpty()) {
        // Returning null gives the node up, so it has to be deleted here or it would leak.
        delete node;
        return nullptr;
    }
    if (!node) {
        node = window()->createImageNode();
        // The node frees its texture when a new one is set or it is deleted.
        node->setOwnsTexture(true);
        node->setFiltering(QSGTexture::Linear);
        // A new node has no texture, even if this image was uploaded to an earlier one.
        texture_stale_ = true;
    }
    if (texture_stale_) {
        node->setTexture(window()->createTextureFromImage(image_));
        texture_stale_ = false;
    }
    node->setRect(target);
    return node;
}

}  // namespace reelwarden::ui
