#pragma once
// Qt Quick's own dialogs and controls paint with their window's palette, not with our Theme.
#include <QObject>
#include <QQuickWindow>

namespace reelwarden::ui {

// Writes the Theme of `window`'s engine into the window's palette, and again at each scheme switch for
// as long as `context` lives.
void follow_theme_in_palette(QQuickWindow& window, QObject& context);

}  // namespace reelwarden::ui
