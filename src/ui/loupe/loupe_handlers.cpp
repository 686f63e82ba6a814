// The loupe window's requests turned into the loupe's operations, and the close of its window.
#include <QEvent>
#include <QQuickWindow>

#include <functional>
#include <memory>

#include "ui/loupe/loupe_controller.h"
#include "ui/weak_handler.h"

namespace reelwarden::ui::loupe {

namespace {

// Runs its action when the window it watches is asked to close, and lets the close go on.
class CloseWatcher : public QObject {
public:
    CloseWatcher(QObject* window, std::function<void()> action) : QObject(window), action_(std::move(action)) {}
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == parent() && event->type() == QEvent::Close) action_();
        return false;
    }

private:
    std::function<void()> action_;
};

}  // namespace

void LoupeController::install_handlers() {
    const std::shared_ptr<LoupeController> self = self_.lock();
    LoupeWindowState& loupe = loupe_window();
    loupe.on_key_pressed = [weak = self_](const QString& key, bool control, bool shift) {
        const auto alive = weak.lock();
        return alive && alive->on_loupe_key(key, control, shift);
    };
    loupe.on_open_item = weak_handler(self, [](LoupeController& l, int position) { l.open_in_loupe(position); });
    loupe.on_set_item_rating = weak_handler(
        self, [](LoupeController& l, int position, int stars) { l.rate_loupe_item(position, stars); });
    loupe.on_cycle_color_label = weak_handler(
        self, [](LoupeController& l, int position) { l.cycle_loupe_item_label(position); });
    loupe.on_strip_range_changed = weak_handler(
        self, [](LoupeController& l, int first, int last) { l.loupe_on_strip_scrolled(first, last); });
    // The histogram's switch has set histogram_rgb itself: the choice is only stored.
    loupe.on_histogram_mode_changed = weak_handler(
        self, [](LoupeController& l, bool rgb) { l.browser_.store_histogram_rgb(rgb); });
    loupe.set_histogram_rgb(browser_.histogram_rgb());
}

// Closing the window closes its item; the window hides by itself, and the program goes on.
void LoupeController::watch_window_close() {
    services_.host->on_load([leave = weak_handler(self_.lock(), [](LoupeController& l) { l.leave_view(false); })](
                                QQuickWindow& window) { window.installEventFilter(new CloseWatcher(&window, leave)); });
}

}  // namespace reelwarden::ui::loupe
