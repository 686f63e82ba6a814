#include "ui/shell/window_showing.h"

#include <QWindow>

#include "ui/shell/window_centring.h"

namespace reelwarden::ui::shell {

void show_with_keyboard(QWindow& window) {
    window.setVisible(true);  // show() would put the window in the platform's default state
    window.raise();
    window.requestActivate();
}

void bring_up(QWindow& window, const std::function<bool(QWindow&)>& place) {
    const auto placed = [&] { return place ? place(window) : center_on_main_window(window); };
    if (window.isVisible()) {
        show_with_keyboard(window);
        return;
    }
    const bool centred = placed();
    show_with_keyboard(window);
    if (!centred) placed();
}

}  // namespace reelwarden::ui::shell
