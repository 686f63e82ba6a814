#pragma once
// A window's colour scheme, which follows the desktop until the program writes one, and the colours of
// the toolkit's own style in it: Qt Quick's dialogs and controls paint with these, never with Theme.
#include <QColor>
#include <QObject>
#include <QQmlEngine>

#include "ui/color_scheme_enum.h"

namespace reelwarden::ui {

class StylePalette : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    // A ColorScheme (ui/color_scheme_enum.h); every value but Dark shows the light colours.
    Q_PROPERTY(int color_scheme READ color_scheme NOTIFY color_scheme_changed)
    // The toolkit's own controls that the program draws itself (its slider, busy spinner, context menus
    // and menu-bar entries) take these, as Qt's controls do, never Theme's accent.
    Q_PROPERTY(QColor accent READ accent NOTIFY color_scheme_changed)
    Q_PROPERTY(QColor highlight_soft READ highlight_soft NOTIFY color_scheme_changed)

public:
    explicit StylePalette(QObject* parent);  // not default-constructible: see window_state.h
    static StylePalette* create(QQmlEngine* qml, QJSEngine* js);

    int color_scheme() const { return scheme_; }
    bool dark() const { return scheme_ == color_scheme_enum::Dark; }
    // The style's accent (the desktop offers none to take here) and its window background.
    QColor accent() const { return dark() ? QColor(0x60CDFF) : QColor(0x005FB8); }
    QColor background() const { return dark() ? QColor(0x1C1C1C) : QColor(0xFAFAFA); }
    // A highlighted row: a pale tint of the accent under text that keeps its colour.
    QColor highlight_soft() const {
        QColor tint = accent();
        tint.setAlpha(dark() ? 0x40 : 0x24);
        return tint;
    }
    bool follows_system() const { return follows_system_; }  // true until a scheme is written
    // Stops following the desktop; storing the value already held notifies nothing.
    Q_INVOKABLE void set_color_scheme(int scheme);

Q_SIGNALS:
    void color_scheme_changed();

private:
    void take_system_scheme();

    int scheme_ = 0;
    bool follows_system_ = true;
};

}  // namespace reelwarden::ui
