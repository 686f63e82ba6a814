/*
 * Copies Theme colours into a window's palette and into the folder path bars inside a popup. Both
 * entry points write once at once and again at each colors_changed signal, and do nothing when the
 * window has no QML engine. Palettes, backgrounds and borders are reached as plain QObjects
 * through property names, so the code needs none of Qt's private types.
 */
#include "ui/shell/theme_palette.h"

#include <QPointer>
#include <QQmlEngine>

#include <utility>

#include "ui/theme.h"
#include "ui/window_globals.h"

namespace reelwarden::ui {
namespace {

// The palette roles (by their QML names) that Qt Quick's controls read, and the Theme colour of each.
// Highlighted rows are drawn on a pale tint of the highlight, so their text keeps the text colour.
void write_palette(QObject& palette, const Theme& theme) {
    const std::pair<const char*, QColor> roles[] = {
        {"window", theme.window_background()}, {"windowText", theme.text()},
        {"base", theme.surface()},             {"alternateBase", theme.surface_muted()},
        {"text", theme.text()},                {"placeholderText", theme.placeholder()},
        {"button", theme.surface()},           {"buttonText", theme.text()},
        {"brightText", theme.on_accent()},     {"highlight", theme.accent()},
        {"highlightedText", theme.text()},      {"light", theme.surface_hover()},
        {"midlight", theme.surface_pressed()}, {"mid", theme.border()},
        {"dark", theme.border_strong()},       {"shadow", theme.border_strong()},
        {"toolTipBase", theme.surface_3()},    {"toolTipText", theme.text()},
        {"link", theme.accent_text()},         {"linkVisited", theme.accent_text()},
    };
    // The names are checked at run time only: setProperty with an undeclared name would just add a
    // dynamic property, and the control's colour would stay as it was.
    for (const auto& [role, colour] : roles) palette.setProperty(role, colour);
    // Disabled colours sit in an object of their own behind this property; only three text roles
    // are changed there.
    if (auto* disabled = palette.property("disabled").value<QObject*>()) {
        for (const char* role : {"text", "windowText", "buttonText"}) disabled->setProperty(role, theme.text_disabled());
    }
}

void paint_path_bars(QObject& popup, const Theme& theme) {
    // The search covers all descendants that exist now; a bar added later is painted at the next
    // colour change.
    for (QObject* bar : popup.findChildren<QObject*>()) {
        // Matched by class name because the type is private to Qt; if the name doesn't match, the
        // bar keeps its own colours.
        if (!bar->inherits("QQuickFolderBreadcrumbBar")) continue;
        if (auto* palette = bar->property("palette").value<QObject*>()) palette->setProperty("button", theme.text_secondary());
        auto* background = bar->property("background").value<QObject*>();
        if (!background) continue;
        background->setProperty("color", theme.surface());
        if (auto* border = background->property("border").value<QObject*>()) border->setProperty("color", theme.border());
    }
}

const Theme* theme_of(QQuickWindow& window) {
    QQmlEngine* engine = qmlEngine(&window);
    // Null for a window that no QML engine made; both callers then leave the colours alone.
    return engine ? &window_globals(*engine).theme() : nullptr;
}

}  // namespace

void follow_theme_in_palette(QQuickWindow& window, QObject& context) {
    const Theme* found = theme_of(window);
    auto* palette = window.property("palette").value<QObject*>();
    if (!found || !palette) return;
    const Theme& theme = *found;
    write_palette(*palette, theme);
    // The connection ends with `context` or the theme, whichever goes first. The palette may go
    // before either, hence the guarded pointer.
    QObject::connect(&theme, &Theme::colors_changed, &context, [palette = QPointer<QObject>(palette), &theme] {
        if (palette) write_palette(*palette, theme);
    });
}

void follow_theme_in_path_bars(QQuickWindow& window, QObject& popup) {
    const Theme* theme = theme_of(window);
    if (!theme) return;
    paint_path_bars(popup, *theme);
    // With the popup as context the connection ends when it is destroyed, so the captured
    // reference isn't used after that.
    QObject::connect(theme, &Theme::colors_changed, &popup, [&popup, theme] { paint_path_bars(popup, *theme); });
}

}  // namespace reelwarden::ui
