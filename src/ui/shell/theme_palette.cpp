#include "ui/shell/theme_palette.h"

#include <QPointer>
#include <QQmlEngine>

#include <utility>

#include "ui/theme.h"
#include "ui/window_globals.h"

namespace reelwarden::ui {
namespace {

// The palette roles (by their QML names) that Qt Quick's controls read, and the Theme colour of each.
void write_palette(QObject& palette, const Theme& theme) {
    const std::pair<const char*, QColor> roles[] = {
        {"window", theme.window_background()}, {"windowText", theme.text()},
        {"base", theme.surface()},             {"alternateBase", theme.surface_muted()},
        {"text", theme.text()},                {"placeholderText", theme.placeholder()},
        {"button", theme.surface()},           {"buttonText", theme.text()},
        {"brightText", theme.on_accent()},     {"highlight", theme.accent()},
        {"highlightedText", theme.on_accent()}, {"light", theme.surface_hover()},
        {"midlight", theme.surface_pressed()}, {"mid", theme.border()},
        {"dark", theme.border_strong()},       {"shadow", theme.border_strong()},
        {"toolTipBase", theme.surface_3()},    {"toolTipText", theme.text()},
        {"link", theme.accent_text()},         {"linkVisited", theme.accent_text()},
    };
    for (const auto& [role, colour] : roles) palette.setProperty(role, colour);
    if (auto* disabled = palette.property("disabled").value<QObject*>()) {
        for (const char* role : {"text", "windowText", "buttonText"}) disabled->setProperty(role, theme.text_disabled());
    }
}

}  // namespace

void follow_theme_in_palette(QQuickWindow& window, QObject& context) {
    QQmlEngine* engine = qmlEngine(&window);
    auto* palette = window.property("palette").value<QObject*>();
    if (!engine || !palette) return;
    const Theme& theme = window_globals(*engine).theme();
    write_palette(*palette, theme);
    QObject::connect(&theme, &Theme::colors_changed, &context, [palette = QPointer<QObject>(palette), &theme] {
        if (palette) write_palette(*palette, theme);
    });
}

}  // namespace reelwarden::ui
