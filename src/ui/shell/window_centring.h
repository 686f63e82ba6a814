#pragma once
// Secondary windows open centred over the main window. Positions and sizes are Qt's logical pixels,
// which are the screen's physical pixels at scale 1.
#include <QPoint>
#include <QRect>
#include <QSize>

class QWindow;

namespace reelwarden::ui::shell {

// Stores the main window for centring, with the thread that stores it (replacing an earlier one).
void set_browser_window(QWindow& window);
// The main window stored, for a call from the storing thread; null from another thread or when none is.
QWindow* stored_browser_window();

// Moves `window` so that its centre lies over the main window's; its size stays and nothing keeps it on
// screen. False, leaving it where it is, for a 0 x 0 window, a call from another thread than the storing
// one, or no main window (none stored, destroyed, or without a native window yet). On Wayland, where a
// program cannot place its windows, the main window becomes the transient parent and the answer is false.
bool center_on_browser_window(QWindow& window);

// The top-left corner that centres a window of `size` over `host`: signed differences, halved toward zero.
QPoint centred_position(const QRect& host, const QSize& size);

}  // namespace reelwarden::ui::shell
