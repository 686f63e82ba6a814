#pragma once
// A window's colour scheme as QML names it (`ColorScheme.Dark`), and as every window state holds it.
#include <QObject>
#include <QQmlEngine>

#include "desktop/color_scheme.h"

namespace reelwarden::ui::color_scheme_enum {
Q_NAMESPACE
QML_NAMED_ELEMENT(ColorScheme)

// None: the desktop reported no scheme; the windows show the light colours then.
enum ColorScheme { None, Dark, Light };
Q_ENUM_NS(ColorScheme)

constexpr ColorScheme of(desktop::ColorScheme scheme) {
    switch (scheme) {
        case desktop::ColorScheme::none: break;
        case desktop::ColorScheme::dark: return Dark;
        case desktop::ColorScheme::light: return Light;
    }
    return None;
}

}  // namespace reelwarden::ui::color_scheme_enum
