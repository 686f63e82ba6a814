#pragma once
// A focus scope whose Tab order stays inside it while it holds the focus, as a dialog's does: for a
// form drawn over its window's content (the cloud-account editor over the Preferences pages). Tab
// from outside passes it by; its host gives one of its items the focus when it opens.
#include <QQuickItem>

namespace reelwarden::ui {

class TabFence : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
public:
    explicit TabFence(QQuickItem* parent = nullptr);
};

}  // namespace reelwarden::ui
