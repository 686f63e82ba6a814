#include "ui/shell/window_centring.h"

#include <QGuiApplication>
#include <QPointer>
#include <QWindow>

#include <mutex>
#include <thread>

namespace reelwarden::ui::shell {
namespace {

struct BrowserWindowSlot {
    std::mutex lock;
    QPointer<QWindow> window;
    std::thread::id thread;
};

BrowserWindowSlot& browser_window_slot() {
    static BrowserWindowSlot slot;
    return slot;
}

bool on_wayland() { return QGuiApplication::platformName().startsWith(QStringLiteral("wayland")); }

}  // namespace

void set_browser_window(QWindow& window) {
    BrowserWindowSlot& slot = browser_window_slot();
    std::lock_guard lock(slot.lock);
    slot.window = &window;
    slot.thread = std::this_thread::get_id();
}

QWindow* stored_browser_window() {
    BrowserWindowSlot& slot = browser_window_slot();
    std::lock_guard lock(slot.lock);
    // The window pointer is only looked at on its own thread.
    return slot.thread == std::this_thread::get_id() ? slot.window.data() : nullptr;
}

bool center_on_browser_window(QWindow& window) {
    if (window.width() == 0 || window.height() == 0) return false;
    QWindow* main = stored_browser_window();
    if (!main || !main->handle()) return false;
    if (on_wayland()) {
        window.setTransientParent(main);
        return false;
    }
    window.setPosition(centred_position(main->geometry(), window.size()));
    return true;
}

QPoint centred_position(const QRect& host, const QSize& size) {
    // int division truncates toward zero, so a larger window starts left of or above the host.
    return {host.x() + (host.width() - size.width()) / 2, host.y() + (host.height() - size.height()) / 2};
}

}  // namespace reelwarden::ui::shell
