#include "ui/tab_fence.h"

#include <QtQuick/private/qquickitem_p.h>

namespace reelwarden::ui {

TabFence::TabFence(QQuickItem* parent) : QQuickItem(parent) {
    setFlag(ItemIsFocusScope);
    QQuickItemPrivate::get(this)->isTabFence = true;  // Qt Quick's popups are fenced the same way
}

}  // namespace reelwarden::ui
