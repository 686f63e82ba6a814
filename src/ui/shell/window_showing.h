#pragma once
// Bringing a window up with the keyboard: a window manager gives the keyboard to a window it maps;
// without one (a kiosk session, a virtual display) the program asks for it, or a window shown later
// would take no key until it is clicked.
#include <QMargins>
#include <QSize>

#include <functional>

class QWindow;

namespace reelwarden::ui::shell {

// Shows `window`, raises it and asks for the keyboard; a hidden one first fits its screen.
void show_with_keyboard(QWindow& window);

// Hides `window`; when it had the keyboard, `back` takes it, or where `back` is not given or not shown
// the window that had the keyboard when `window` opened, else the main window, as a window manager hands
// it on (without one, no window would take the next key). The control that had the keyboard in the
// window taking it back has it again.
void hide_giving_keyboard_back(QWindow& window, QWindow* back = nullptr);

// Makes `window` no larger than the available area of its screen (without the panels and docks) less
// the window manager's frame, its least size too where the area is smaller; a window that fits keeps its
// size. The frame is the window's own once it has shown, before that the main window's; a window shown
// for the first time is fitted again once its own is known.
void fit_to_screen(QWindow& window);

// `size` no larger than `available` less `frame` (at least 1 x 1).
QSize fitted_size(QSize size, QSize available, QMargins frame);

// A hidden window opens fitted to its screen and placed by `place` (centred over the main window unless told otherwise; tried
// again once it shows when it has no size before); one that shows already only comes forward. Either
// way it takes the keyboard.
void bring_up(QWindow& window, const std::function<bool(QWindow&)>& place = {});

}  // namespace reelwarden::ui::shell
