/*
 * Hands QML the engine's shared main window state and collects notices in its banner, one per line
 * and without repeats.
 */
#include "ui/browser/main_window_state.h"

#include "ui/window_globals.h"

namespace reelwarden::ui::browser {

MainWindowState* MainWindowState::create(QQmlEngine* qml, QJSEngine*) { return &window_globals(*qml).main_window(); }

void MainWindowState::add_notice(const QString& notice) {
    // Splitting an empty text would give one empty line, and the banner would then start with a
    // blank.
    QStringList lines = banner_text_.isEmpty() ? QStringList() : banner_text_.split(QLatin1Char('\n'));
    if (notice.isEmpty() || lines.contains(notice)) return;
    lines << notice;
    set_banner_text(lines.join(QLatin1Char('\n')));
}

}  // namespace reelwarden::ui::browser
