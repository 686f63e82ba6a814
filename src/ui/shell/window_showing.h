#pragma once
// Bringing a window up with the keyboard: a window manager gives the keyboard to a window it maps;
// without one (a kiosk session, a virtual display) the program asks for it, or a window shown later
// would take no key until it is clicked.
#include <functional>

class QWindow;

namespace reelwarden::ui::shell {

// Shows `window`, raises it and asks for the keyboard.
void show_with_keyboard(QWindow& window);

// A hidden window opens placed by `place` (centred over the main window unless told otherwise; tried
// again once it shows when it has no size before); one that shows already only comes forward. Either
// way it takes the keyboard.
void bring_up(QWindow& window, const std::function<bool(QWindow&)>& place = {});

}  // namespace reelwarden::ui::shell
