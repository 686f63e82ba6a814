/*
 * Works out the window's colours on demand: a getter that depends on the scheme chooses by dark_,
 * and no finished palette is stored, just the flag and the custom accents. QML binds to the
 * properties and reads them again on colors_changed, while C++ reaches the same object through
 * of(). Private helpers carry the light or dark choice and the alpha, so a new colour is a getter
 * over one of them plus a property line.
 */
#pragma once
// The program's colours: one Theme per window, light or dark by the window's colour scheme.
#include <QColor>
#include <QList>
#include <QObject>
#include <QQmlEngine>
#include <QStringList>

namespace reelwarden::ui {

class StylePalette;

// Blur, colour and offset of a drop shadow.
struct ThemeShadow {
    // A value type without a change signal of its own: QML gets a fresh copy from shadow_popup or
    // shadow_card when colors_changed fires.
    Q_GADGET
    Q_PROPERTY(qreal blur MEMBER blur)
    Q_PROPERTY(QColor color MEMBER color)
    Q_PROPERTY(qreal x MEMBER x)
    Q_PROPERTY(qreal y MEMBER y)
    QML_VALUE_TYPE(themeShadow)
    QML_UNCREATABLE("made by the Theme")
public:
    // The two shadow getters fill these by position (blur, colour, x, y), so the order of the
    // fields matters.
    qreal blur = 0;
    QColor color;
    qreal x = 0;
    qreal y = 0;
    bool operator==(const ThemeShadow&) const = default;
};

// A colour's getter must be named exactly as its property, because the macro below uses one name
// for both the property and its READ function.
class Theme : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

    // Every colour notifies through colors_changed: a scheme switch changes them all at once.
#define REELWARDEN_THEME_COLOR(name) Q_PROPERTY(QColor name READ name NOTIFY colors_changed)
    REELWARDEN_THEME_COLOR(accent)
    REELWARDEN_THEME_COLOR(accent_text)
    REELWARDEN_THEME_COLOR(accent_soft)
    REELWARDEN_THEME_COLOR(border)
    REELWARDEN_THEME_COLOR(border_strong)
    REELWARDEN_THEME_COLOR(backdrop)
    REELWARDEN_THEME_COLOR(surface)
    REELWARDEN_THEME_COLOR(surface_hover)
    REELWARDEN_THEME_COLOR(surface_pressed)
    REELWARDEN_THEME_COLOR(danger)
    REELWARDEN_THEME_COLOR(accent_mirror_a)
    REELWARDEN_THEME_COLOR(accent_mirror_b)
    REELWARDEN_THEME_COLOR(text)
    REELWARDEN_THEME_COLOR(text_disabled)
    REELWARDEN_THEME_COLOR(text_secondary)
    REELWARDEN_THEME_COLOR(on_accent)
    REELWARDEN_THEME_COLOR(on_danger)
    REELWARDEN_THEME_COLOR(separator_1)
    REELWARDEN_THEME_COLOR(separator_2)
    REELWARDEN_THEME_COLOR(separator_3)
    REELWARDEN_THEME_COLOR(scrim_1)
    REELWARDEN_THEME_COLOR(scrim_2)
    REELWARDEN_THEME_COLOR(surface_muted)
    REELWARDEN_THEME_COLOR(success)
    REELWARDEN_THEME_COLOR(surface_2)
    REELWARDEN_THEME_COLOR(surface_3)
    REELWARDEN_THEME_COLOR(tint_red)
    REELWARDEN_THEME_COLOR(tint_amber)
    REELWARDEN_THEME_COLOR(tint_green)
    REELWARDEN_THEME_COLOR(tint_teal)
    REELWARDEN_THEME_COLOR(tint_blue)
    REELWARDEN_THEME_COLOR(tint_purple)
    REELWARDEN_THEME_COLOR(warning)
    REELWARDEN_THEME_COLOR(placeholder)
    REELWARDEN_THEME_COLOR(hover_overlay)
    REELWARDEN_THEME_COLOR(window_background)
#undef REELWARDEN_THEME_COLOR
    // The same in every scheme.
    Q_PROPERTY(QColor label_blue READ label_blue CONSTANT)
    Q_PROPERTY(QColor label_green READ label_green CONSTANT)
    Q_PROPERTY(QColor label_purple READ label_purple CONSTANT)
    Q_PROPERTY(QColor label_red READ label_red CONSTANT)
    Q_PROPERTY(QColor label_yellow READ label_yellow CONSTANT)
    // The labels' names by number, "" for 0 (none): base/color_label.h.
    Q_PROPERTY(QStringList label_names READ label_names CONSTANT)
    Q_PROPERTY(QColor overlay READ overlay CONSTANT)
    Q_PROPERTY(QColor on_overlay READ on_overlay CONSTANT)
    Q_PROPERTY(reelwarden::ui::ThemeShadow shadow_popup READ shadow_popup NOTIFY colors_changed)
    Q_PROPERTY(reelwarden::ui::ThemeShadow shadow_card READ shadow_card NOTIFY colors_changed)
    Q_PROPERTY(bool dark READ dark NOTIFY dark_changed)
    // Slots 0-3 replace accent, accent_text, accent_soft and on_accent while custom_accent is on.
    Q_PROPERTY(bool custom_accent READ custom_accent WRITE set_custom_accent NOTIFY custom_accent_changed)
    Q_PROPERTY(QList<QColor> custom_accent_dark READ custom_accent_dark WRITE set_custom_accent_dark NOTIFY
                   custom_accent_changed)
    Q_PROPERTY(QList<QColor> custom_accent_light READ custom_accent_light WRITE set_custom_accent_light NOTIFY
                   custom_accent_changed)

public:
    // Follows the colour scheme of `palette`, which outlives it (both are one window's records).
    Theme(const StylePalette& palette, QObject* parent);
    // The theme of the window that `engine` builds, over that window's palette.
    static Theme& of(QQmlEngine& engine);
    // QML calls this to obtain the singleton; going through of() gives it the object that C++ uses
    // for that engine.
    static Theme* create(QQmlEngine* qml, QJSEngine* js);

    bool dark() const { return dark_; }

    // While custom_accent is off this gives 0x0A5FC7 in light and 0x3D8BFD in dark; once it is on,
    // slot 0 of the matching custom list. QColor's constructor from a QRgb ignores the alpha bits,
    // so six digits make an opaque colour.
    QColor accent() const { return custom_slot(0, {0x0A5FC7}, {0x3D8BFD}); }
    QColor accent_text() const { return custom_slot(1, {0x084FA6}, {0x5C9DFF}); }
    QColor accent_soft() const { return custom_slot(2, {0xE3EEFC}, {0x1D3352}); }
    QColor on_accent() const { return custom_slot(3, {0xFFFFFF}, {0x0B1626}); }
    // Built on accent(), so both mirrors follow a custom accent too.
    QColor accent_mirror_a() const { return accent(); }
    QColor accent_mirror_b() const { return accent(); }
    QColor border() const { return pick(0xD1D1D1, 0x38383A); }
    QColor border_strong() const { return pick(0x808080, 0x8E8E93); }
    QColor backdrop() const { return pick(0xE3E3E3, 0x141414); }
    QColor surface() const { return pick(0xFFFFFF, 0x3A3A3C); }
    QColor surface_hover() const { return pick(0xF0F0F0, 0x444446); }
    QColor surface_pressed() const { return pick(0xE4E4E4, 0x4E4E50); }
    QColor danger() const { return pick(0xC62828, 0xFF6B5E); }
    QColor text() const { return pick(0x1D1D1F, 0xF2F2F7); }
    QColor text_disabled() const { return pick(0xA5A5AA, 0x5C5C60); }
    QColor text_secondary() const { return pick(0x5F5F64, 0xB5B5BA); }
    QColor on_danger() const { return pick(0xFFFFFF, 0x2A0B08); }
    QColor separator_1() const { return pick(0xDCDCDC, 0x3A3A3C); }
    QColor separator_2() const { return separator_1(); }
    QColor separator_3() const { return separator_1(); }
    // Alpha runs from 0 to 255: 143 covers about 56 percent in dark, 82 about 32 percent in light.
    QColor scrim_1() const { return with_alpha(0x000000, dark_ ? 143 : 82); }
    QColor scrim_2() const { return scrim_1(); }
    QColor surface_muted() const { return pick(0xECECEC, 0x202022); }
    QColor success() const { return pick(0x1A7F37, 0x3FB950); }
    QColor surface_2() const { return pick(0xFFFFFF, 0x242426); }
    QColor surface_3() const { return pick(0xFFFFFF, 0x2C2C2E); }
    // The hue is the same in both schemes and just its strength differs, as tint sets the alpha.
    QColor tint_red() const { return tint(0xBE6F72); }
    QColor tint_amber() const { return tint(0xB68F50); }
    QColor tint_green() const { return tint(0x4D876B); }
    QColor tint_teal() const { return tint(0x357C78); }
    QColor tint_blue() const { return tint(0x6C94C9); }
    QColor tint_purple() const { return tint(0x8C6CA8); }
    QColor warning() const { return pick(0x8F5F00, 0xD29922); }
    QColor placeholder() const { return dark_ ? with_alpha(0xB5B5BA, 204) : with_alpha(0x6E6E73, 204); }
    // Dark lightens with white and light darkens with black, both at alpha 31, about 12 percent,
    // so the colour beneath shows through.
    QColor hover_overlay() const { return with_alpha(dark_ ? 0xFFFFFF : 0x000000, 31); }
    QColor window_background() const { return pick(0xF5F5F5, 0x1C1C1E); }
    QColor label_blue() const { return QColor(0x3E8EF7); }
    QColor label_green() const { return QColor(0x30A46C); }
    QColor label_purple() const { return QColor(0x8E4EC6); }
    QColor label_red() const { return QColor(0xE5484D); }
    QColor label_yellow() const { return QColor(0xF5C400); }
    static QStringList label_names();
    QColor overlay() const { return with_alpha(0x000000, 163); }
    QColor on_overlay() const { return QColor(0xFFFFFF); }
    // Blur 32, no sideways offset, 12 down; the black is at alpha 153 (60 percent) in dark and 56
    // (22 percent) in light.
    ThemeShadow shadow_popup() const { return {32, with_alpha(0x000000, dark_ ? 153 : 56), 0, 12}; }
    ThemeShadow shadow_card() const { return {24, with_alpha(0x000000, dark_ ? 128 : 36), 0, 8}; }

    bool custom_accent() const { return custom_accent_; }
    // The setters signal nothing when the value is unchanged, so a binding that writes back the
    // same value can't go round in circles.
    void set_custom_accent(bool on);
    QList<QColor> custom_accent_dark() const { return custom_dark_; }
    void set_custom_accent_dark(const QList<QColor>& colours);
    QList<QColor> custom_accent_light() const { return custom_light_; }
    void set_custom_accent_light(const QList<QColor>& colours);

Q_SIGNALS:
    // Sent after a scheme switch and, through a connection in the constructor, after a custom
    // accent change.
    void colors_changed();
    // Sent before colors_changed on a scheme switch, so a handler here may run while colour
    // bindings still hold the old values.
    void dark_changed();
    void custom_accent_changed();

private:
    void follow_scheme();
    QColor pick(QRgb light, QRgb dark) const { return QColor(dark_ ? dark : light); }
    // Alpha 56 of 255 is about 22 percent, 36 about 14.
    QColor tint(QRgb rgb) const { return with_alpha(rgb, dark_ ? 56 : 36); }
    static QColor with_alpha(QRgb rgb, int alpha);
    // light and dark are used while custom accents are off; with them on, a slot past the end of
    // the list is transparent.
    QColor custom_slot(int slot, QColor light, QColor dark) const;

    const StylePalette& palette_;
    // A copy of palette_.dark(), kept so that follow_scheme can tell a real switch from a signal
    // that changes nothing.
    bool dark_ = false;
    bool custom_accent_ = false;
    QList<QColor> custom_dark_;  // four colours, all zero until written
    QList<QColor> custom_light_;
};

}  // namespace reelwarden::ui
