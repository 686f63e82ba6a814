/*
 * An event filter on the window that holds the item keeps one flag, set by an Alt press without
 * other modifiers and cleared by another key, a mouse press, the wheel or a loss of focus. Letting
 * Alt go while the flag is set emits tapped(). The filter moves with the item from window to
 * window, and events pass on to the base class.
 */
#include "ui/alt_tap.h"

#include <QKeyEvent>

namespace reelwarden::ui {

AltTap::AltTap(QQuickItem* parent) : QQuickItem(parent) {}

AltTap::~AltTap() { watch(nullptr); }

void AltTap::itemChange(ItemChange change, const ItemChangeData& value) {
    if (change == ItemSceneChange) watch(value.window);
    QQuickItem::itemChange(change, value);
}

void AltTap::watch(QQuickWindow* window) {
    if (window_) window_->removeEventFilter(this);
    window_ = window;
    armed_ = false;
    if (window_) window_->installEventFilter(this);
}

bool AltTap::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
        case QEvent::KeyPress: {
            const auto* key = static_cast<QKeyEvent*>(event);
            if (key->isAutoRepeat()) break;
            // The Alt press may already carry AltModifier, so that bit is masked out; with Shift
            // or Ctrl held the flag stays clear.
            armed_ = key->key() == Qt::Key_Alt && (key->modifiers() & ~Qt::AltModifier) == Qt::NoModifier;
            if (armed_) emit armed();
            break;
        }
        case QEvent::KeyRelease: {
            const auto* key = static_cast<QKeyEvent*>(event);
            if (key->key() == Qt::Key_Alt && armed_) {
                armed_ = false;
                emit tapped();
            } else if (!key->isAutoRepeat() && key->key() != Qt::Key_Alt) {
                armed_ = false;
            }
            break;
        }
        case QEvent::MouseButtonPress:
        case QEvent::FocusOut:
        case QEvent::Wheel: armed_ = false; break;
        default: break;
    }
    return QQuickItem::eventFilter(watched, event);
}

}  // namespace reelwarden::ui
