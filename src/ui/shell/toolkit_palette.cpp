/*
 * Gives a window's palette and a popup's folder path bars the colours of the toolkit style.
 * Background and accent come from the StylePalette itself, the other colours from light and dark
 * pairs fixed below. Both entry points look the style up through the window's QML engine, write at
 * once, and write again whenever the colour scheme changes. Without an engine they do nothing.
 */
#include "ui/shell/toolkit_palette.h"

#include <QPointer>
#include <QQmlEngine>

#include <utility>

#include "ui/style_palette.h"
#include "ui/window_globals.h"

namespace reelwarden::ui::shell {
namespace {

// The style's colour of one role: light, dark.
struct StyleColour {
    // Written as 0xRRGGBB without alpha: QColor made from a QRgb ignores the alpha bits and is
    // opaque.
    QRgb light;
    QRgb dark;
};
// Reads the scheme at the moment of the call, so a colour already picked doesn't follow a switch
// and has to be picked again. In the dark scheme `text` gives 0xFFFFFF, in the light one 0x1A1A1A.
QColor pick(const StylePalette& style, StyleColour colour) { return QColor(style.dark() ? colour.dark : colour.light); }

// In these pairs light comes first, then dark; swapping the two still compiles.
constexpr StyleColour text{0x1A1A1A, 0xFFFFFF};
constexpr StyleColour secondary_text{0x5F5F5F, 0xC5C5C5};
constexpr StyleColour control{0xFFFFFF, 0x2D2D2D};
constexpr StyleColour control_muted{0xF3F3F3, 0x262626};
constexpr StyleColour control_hover{0xF0F0F0, 0x353535};
constexpr StyleColour control_pressed{0xE6E6E6, 0x3D3D3D};
constexpr StyleColour border{0xE5E5E5, 0x3A3A3A};
constexpr StyleColour border_strong{0xC4C4C4, 0x505050};
constexpr StyleColour disabled_text{0xA0A0A0, 0x6E6E6E};

// The palette roles (by their QML names) that Qt Quick's controls read. Highlighted rows are drawn on a
// pale tint of the highlight, so their text keeps the text colour.
void write_palette(QObject& palette, const StylePalette& style) {
    // Built anew at each call, since the picked colours depend on the current scheme.
    const std::pair<const char*, QColor> roles[] = {
        {"window", style.background()},
        {"windowText", pick(style, text)},
        {"base", pick(style, control)},
        {"alternateBase", pick(style, control_muted)},
        {"text", pick(style, text)},
        {"placeholderText", pick(style, secondary_text)},
        {"button", pick(style, control)},
        {"buttonText", pick(style, text)},
        {"brightText", pick(style, control)},
        {"highlight", style.accent()},
        {"highlightedText", pick(style, text)},
        {"light", pick(style, control_hover)},
        {"midlight", pick(style, control_pressed)},
        {"mid", pick(style, border)},
        {"dark", pick(style, border_strong)},
        {"shadow", pick(style, border_strong)},
        {"toolTipBase", pick(style, control_muted)},
        {"toolTipText", pick(style, text)},
        {"link", style.accent()},
        {"linkVisited", style.accent()},
    };
    // A role name that the palette doesn't declare is no error here: setProperty adds a dynamic
    // property, which the controls don't read.
    for (const auto& [role, colour] : roles) palette.setProperty(role, colour);
    // Written to the palette's separate disabled group, so enabled controls keep the text colour
    // set above.
    if (auto* disabled = palette.property("disabled").value<QObject*>()) {
        for (const char* role : {"text", "windowText", "buttonText"})
            disabled->setProperty(role, pick(style, disabled_text));
    }
}

// Paints the bars that exist at the time of the call, at any depth below the popup, so it has to
// run once they are made.
void paint_path_bars(QObject& popup, const StylePalette& style) {
    for (QObject* bar : popup.findChildren<QObject*>()) {
        // The class is private to Qt and can't be named as a type, so its name is compared
        // instead.
        if (!bar->inherits("QQuickFolderBreadcrumbBar")) continue;
        if (auto* palette = bar->property("palette").value<QObject*>())
            palette->setProperty("button", pick(style, secondary_text));
        auto* background = bar->property("background").value<QObject*>();
        // A bar without a background object still gets its separator colour from the step above.
        if (!background) continue;
        background->setProperty("color", pick(style, control));
        if (auto* frame = background->property("border").value<QObject*>())
            frame->setProperty("color", pick(style, border));
    }
}

const StylePalette* style_of(QQuickWindow& window) {
    QQmlEngine* engine = qmlEngine(&window);
    // The style is looked up by engine; a window made without one gives null, which the callers
    // take as nothing to follow.
    return engine ? &window_global<StylePalette>(*engine) : nullptr;
}

}  // namespace

void follow_style_in_palette(QQuickWindow& window, QObject& context) {
    const StylePalette* found = style_of(window);
    auto* palette = window.property("palette").value<QObject*>();
    // Either one missing means no first write and no connection, so a later scheme switch doesn't
    // make up for it.
    if (!found || !palette) return;
    const StylePalette& style = *found;
    write_palette(*palette, style);
    // `context` bounds how long the colours are followed. The palette is held by a guarded pointer
    // because it can be destroyed while `context` and the style live on.
    QObject::connect(&style, &StylePalette::color_scheme_changed, &context,
                     [palette = QPointer<QObject>(palette), &style] {
                         if (palette) write_palette(*palette, style);
                     });
}

void follow_style_in_path_bars(QQuickWindow& window, QObject& popup) {
    const StylePalette* style = style_of(window);
    if (!style) return;
    paint_path_bars(popup, *style);
    // The popup is both context and target, so its destruction ends the connection before the
    // captured reference could be used again.
    QObject::connect(style, &StylePalette::color_scheme_changed, &popup,
                     [&popup, style] { paint_path_bars(popup, *style); });
}

}  // namespace reelwarden::ui::shell
