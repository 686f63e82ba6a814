#include "ui/shell/window_showing.h"

#include <QScreen>
#include <QWindow>

#include "ui/shell/window_centring.h"

namespace reelwarden::ui::shell {

void show_with_keyboard(QWindow& window) {
    if (!window.isVisible()) fit_to_screen(window);
    window.setVisible(true);  // show() would put the window in the platform's default state
    window.raise();
    window.requestActivate();
}

void hide_giving_keyboard_back(QWindow& window, QWindow* back) {
    const bool had_keyboard = window.isActive();
    window.hide();
    if (!back || !back->isVisible()) back = stored_browser_window();
    if (had_keyboard && back && back != &window && back->isVisible()) back->requestActivate();
}

void fit_to_screen(QWindow& window) {
    const QScreen* screen = window.screen();
    if (!screen) return;
    const QSize available = screen->availableGeometry().size();
    if (available.isEmpty()) return;
    // A window's preferred size is for a large screen: on a small one its footer would be off the screen.
    window.setMinimumSize(window.minimumSize().boundedTo(available));
    if (const QSize fitted = window.size().boundedTo(available); fitted != window.size()) window.resize(fitted);
}

void bring_up(QWindow& window, const std::function<bool(QWindow&)>& place) {
    const auto placed = [&] { return place ? place(window) : center_on_browser_window(window); };
    if (window.isVisible()) {
        show_with_keyboard(window);
        return;
    }
    fit_to_screen(window);  // placed by the size it opens with
    const bool centred = placed();
    show_with_keyboard(window);
    if (!centred) placed();
}

}  // namespace reelwarden::ui::shell
