/*
 * Gives QML the window state kept per engine and gathers notices in one banner text, whose lines
 * also serve as the record of what is already shown.
 */
#include "ui/browser/browser_window_state.h"

#include "ui/window_globals.h"

namespace reelwarden::ui::browser {

BrowserWindowState* BrowserWindowState::create(QQmlEngine* qml, QJSEngine*) {
    return &window_global<BrowserWindowState>(*qml);
}

void BrowserWindowState::add_notice(const QString& notice) {
    // Splitting an empty string would give one empty line, and the first notice would then start
    // below a blank one.
    QStringList lines = banner_text_.isEmpty() ? QStringList() : banner_text_.split(QLatin1Char('\n'));
    if (notice.isEmpty() || lines.contains(notice)) return;
    lines << notice;
    set_banner_text(lines.join(QLatin1Char('\n')));
}

}  // namespace reelwarden::ui::browser
