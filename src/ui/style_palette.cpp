/*
 * The scheme is seeded from the desktop's watch and later moved by that watch's signal or by a
 * write. The accent and highlight colours share color_scheme_changed, so one emission refreshes
 * them too.
 */
#include "ui/style_palette.h"

#include "desktop/color_scheme.h"
#include "ui/color_scheme_enum.h"
#include "ui/window_globals.h"

namespace reelwarden::ui {

StylePalette::StylePalette(QObject* parent) : QObject(parent) {
    auto& watch = desktop::ColorSchemeWatch::instance();
    scheme_ = color_scheme_enum::of(watch.current());
    connect(&watch, &desktop::ColorSchemeWatch::changed, this, [this] {
        if (follows_system_) take_system_scheme();
    });
}

StylePalette* StylePalette::create(QQmlEngine* qml, QJSEngine*) { return &window_global<StylePalette>(*qml); }

void StylePalette::set_color_scheme(int scheme) {
    // Cleared before the comparison, so that writing the scheme already held still ends the
    // following.
    follows_system_ = false;
    if (scheme == scheme_) return;
    scheme_ = scheme;
    Q_EMIT color_scheme_changed();
}

void StylePalette::take_system_scheme() {
    const int scheme = color_scheme_enum::of(desktop::ColorSchemeWatch::instance().current());
    if (scheme == scheme_) return;
    scheme_ = scheme;
    Q_EMIT color_scheme_changed();
}

}  // namespace reelwarden::ui
