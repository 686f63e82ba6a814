#pragma once
// Qt Quick's own dialogs and controls paint with their window's palette: the toolkit style's colours of
// the window's StylePalette, not our Theme.
#include <QObject>
#include <QQuickWindow>

namespace reelwarden::ui::shell {

// Writes the style's colours of `window`'s engine into the window's palette, and again at each scheme
// switch for as long as `context` lives.
void follow_style_in_palette(QQuickWindow& window, QObject& context);

// Qt Quick's own dialog draws its folder path on a fixed white bar, with separators in the button colour:
// unreadable in the dark scheme and without separators in the light one. Gives the bars inside `popup`
// the style's colours (of `window`'s engine), and again at each scheme switch while `popup` lives.
void follow_style_in_path_bars(QQuickWindow& window, QObject& popup);

}  // namespace reelwarden::ui::shell
