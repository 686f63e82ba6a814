// Bringing the loupe window up, the first time in the browser window's full-screen state, and putting it away.
#include <QQuickWindow>

#include "base/logging.h"
#include "ui/loupe/loupe_controller.h"
#include "ui/shell/window_showing.h"

namespace reelwarden::ui::loupe {

void LoupeController::show_loupe_window() {
    const auto window = services_.host->window();
    if (!window) {
        base::logging::get("reelwarden::app")->error("cannot show the loupe: {}", window.error());
        return;
    }
    QQuickWindow& loupe = **window;
    // Until its first showing the loupe has no native window; from then on it keeps the state the
    // user gave it, also while hidden.
    if (!loupe.handle() && browser_.full_screen()) loupe.setWindowStates(loupe.windowStates() | Qt::WindowFullScreen);
    shell::show_with_keyboard(loupe);
}

// The contact sheet takes the keyboard back, also without a window manager to hand it over.
void LoupeController::hide_loupe_window() {
    if (const auto window = services_.host->window()) (*window)->setVisible(false);
    browser_.return_to_grid();
}

}  // namespace reelwarden::ui::loupe
