/*
 * Answers colour requests from a cached dark flag and two lists of replacement accents, and tells
 * QML when either changes. A scheme change in the palette reaches follow_scheme and a write from
 * QML reaches a setter; both end in colors_changed, on which the colour bindings are read again.
 */
#include "ui/theme.h"

#include "base/color_label.h"
#include "desktop/qt_text.h"
#include "ui/style_palette.h"
#include "ui/window_globals.h"

namespace reelwarden::ui {
namespace {

const QList<QColor> zero_slots(4, QColor(0, 0, 0, 0));

}  // namespace

Theme::Theme(const StylePalette& palette, QObject* parent)
    : QObject(parent), palette_(palette), custom_dark_(zero_slots), custom_light_(zero_slots) {
    // Taken before the connection, so follow_scheme has a real value to compare with and
    // construction itself signals nothing.
    dark_ = palette_.dark();
    connect(&palette_, &StylePalette::color_scheme_changed, this, &Theme::follow_scheme);
    // The accents notify through colors_changed, so a new custom colour has to be passed on as
    // one.
    connect(this, &Theme::custom_accent_changed, this, &Theme::colors_changed);
}

Theme& Theme::of(QQmlEngine& engine) {
    return window_global<Theme>(engine, [&engine] { return new Theme(window_global<StylePalette>(engine), &engine); });
}

Theme* Theme::create(QQmlEngine* qml, QJSEngine*) { return &of(*qml); }

QStringList Theme::label_names() {
    QStringList names;
    for (std::uint8_t label = 0; label <= base::last_color_label; ++label)
        names.append(desktop::qt_text(base::color_label_name(label)));
    return names;
}

void Theme::follow_scheme() {
    const bool dark = palette_.dark();
    if (dark == dark_) return;
    dark_ = dark;
    // dark_ is already set here, since bindings read it while the signal is being sent.
    Q_EMIT dark_changed();
    Q_EMIT colors_changed();
}

QColor Theme::with_alpha(QRgb rgb, int alpha) {
    QColor color(rgb);
    color.setAlpha(alpha);
    return color;
}

QColor Theme::custom_slot(int slot, QColor light, QColor dark) const {
    if (!custom_accent_) return dark_ ? dark : light;
    const QList<QColor>& colours = dark_ ? custom_dark_ : custom_light_;
    // A list shorter than four is allowed: with two colours, slots 2 and 3 come out fully
    // transparent.
    return slot < colours.size() ? colours[slot] : QColor(0, 0, 0, 0);
}

void Theme::set_custom_accent(bool on) {
    if (on == custom_accent_) return;
    custom_accent_ = on;
    Q_EMIT custom_accent_changed();
}

void Theme::set_custom_accent_dark(const QList<QColor>& colours) {
    if (colours == custom_dark_) return;
    custom_dark_ = colours;
    Q_EMIT custom_accent_changed();
}

void Theme::set_custom_accent_light(const QList<QColor>& colours) {
    if (colours == custom_light_) return;
    custom_light_ = colours;
    Q_EMIT custom_accent_changed();
}

}  // namespace reelwarden::ui
