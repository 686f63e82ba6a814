#pragma once
// Alt pressed and let go with no other key or click between, on which desktops open the menu bar.
// Placed in a window, it watches that window's keys before any item takes them (a control that
// uses Alt+Down takes the key, but the Alt around it is no tap).
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>

namespace reelwarden::ui {

class AltTap : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
public:
    explicit AltTap(QQuickItem* parent = nullptr);
    ~AltTap() override;

signals:
    void armed();  // Alt went down on its own: a tap may follow
    void tapped();

protected:
    void itemChange(ItemChange change, const ItemChangeData& value) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void watch(QQuickWindow* window);

    QPointer<QQuickWindow> window_;
    bool armed_ = false;
};

}  // namespace reelwarden::ui
