#include "ui/shell/window_showing.h"

#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QRect>
#include <QScreen>
#include <QWindow>

#include <algorithm>
#include <optional>

#include "ui/shell/window_centring.h"

namespace reelwarden::ui::shell {

namespace {

// The window manager's frame around `window`: its own once it has been mapped, before that the main
// window's (the same window manager draws both), or none.
QMargins frame_of(const QWindow& window) {
    if (const QMargins own = window.frameMargins(); !own.isNull()) return own;
    if (const QWindow* main = stored_browser_window(); main && main != &window && main->isVisible())
        return main->frameMargins();
    return {};
}

// Fits a window once more when it has shown and its frame is known (the window manager tells it after
// the window maps, moving the window into its frame), then lets go; a window without a frame is let go
// after a few of its showing's events. A window placed before it showed keeps that place unless its
// frame would leave the screen: the first reports after the mapping may still give the place its native
// window was made at.
class FitOnceFramed : public QObject {
public:
    explicit FitOnceFramed(QWindow& window) : QObject(&window) { window.installEventFilter(this); }

    void keep_place(QPoint place) { place_ = place; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* window = qobject_cast<QWindow*>(watched);
        const auto type = event->type();
        if (!window || done_ || (type != QEvent::Expose && type != QEvent::Move && type != QEvent::Resize))
            return false;
        if (!window->frameMargins().isNull()) {
            done_ = true;
            fit_to_screen(*window);
            keep_frame_inside(*window, place_);
            deleteLater();
        } else if (++events_ > 12) {
            done_ = true;
            deleteLater();
        }
        return false;
    }

private:
    // The frame's title bar and borders on the screen's free area, as a window manager places a new one.
    static void keep_frame_inside(QWindow& window, std::optional<QPoint> place) {
        const QScreen* screen = window.screen();
        if (!screen) return;
        const QRect area = screen->availableGeometry();
        const QRect frame = place ? QRect(*place, window.size()).marginsAdded(window.frameMargins())
                                  : window.frameGeometry();
        const QPoint inside(
            std::clamp(frame.x(), area.left(), std::max(area.left(), area.right() + 1 - frame.width())),
            std::clamp(frame.y(), area.top(), std::max(area.top(), area.bottom() + 1 - frame.height())));
        if (inside != frame.topLeft()) window.setFramePosition(inside);
    }

    bool done_ = false;
    int events_ = 0;
    std::optional<QPoint> place_;
};

// The window that had the keyboard when a window opened: the keyboard goes back to it when that one hides.
class OpenedFrom : public QObject {
public:
    OpenedFrom(QWindow& window, QWindow* from) : QObject(&window), from_(from) {}

    static void remember(QWindow& window) {
        QWindow* from = QGuiApplication::focusWindow();
        if (from == &window) from = nullptr;
        if (auto* kept = find(window))
            kept->from_ = from;
        else
            new OpenedFrom(window, from);
    }
    static QWindow* of(const QWindow& window) {
        const auto* kept = find(window);
        return kept ? kept->from_.data() : nullptr;
    }

private:
    static OpenedFrom* find(const QWindow& window) {
        for (QObject* child : window.children())
            if (auto* kept = dynamic_cast<OpenedFrom*>(child)) return kept;
        return nullptr;
    }

    QPointer<QWindow> from_;
};

// Shows `window` as show_with_keyboard does; answers what watches for its frame, if anything does.
QPointer<FitOnceFramed> show_watched(QWindow& window) {
    QPointer<FitOnceFramed> watcher;
    if (!window.isVisible()) {
        OpenedFrom::remember(window);
        fit_to_screen(window);
        if (window.frameMargins().isNull()) watcher = new FitOnceFramed(window);
    }
    window.setVisible(true);  // show() would put the window in the platform's default state
    window.raise();
    window.requestActivate();
    return watcher;
}

}  // namespace

void show_with_keyboard(QWindow& window) { show_watched(window); }

void hide_giving_keyboard_back(QWindow& window, QWindow* back) {
    const bool had_keyboard = window.isActive();
    window.hide();
    if (!back || !back->isVisible()) back = OpenedFrom::of(window);
    if (!back || !back->isVisible()) back = stored_browser_window();
    if (had_keyboard && back && back != &window && back->isVisible()) back->requestActivate();
}

QSize fitted_size(QSize size, QSize available, QMargins frame) {
    return size.boundedTo(available.shrunkBy(frame).expandedTo(QSize(1, 1)));
}

void fit_to_screen(QWindow& window) {
    const QScreen* screen = window.screen();
    if (!screen) return;
    const QSize available = screen->availableGeometry().size();
    if (available.isEmpty()) return;
    const QMargins frame = frame_of(window);
    // A window's preferred size is for a large screen: on a small one its footer would be off the screen,
    // under the frame's title bar too.
    window.setMinimumSize(fitted_size(window.minimumSize(), available, frame));
    if (const QSize fitted = fitted_size(window.size(), available, frame); fitted != window.size())
        window.resize(fitted);
}

void bring_up(QWindow& window, const std::function<bool(QWindow&)>& place) {
    const auto placed = [&] { return place ? place(window) : center_on_browser_window(window); };
    if (window.isVisible()) {
        show_with_keyboard(window);
        return;
    }
    fit_to_screen(window);  // placed by the size it opens with
    bool centred = placed();
    const QPointer<FitOnceFramed> watcher = show_watched(window);
    if (!centred) centred = placed();
    if (centred && watcher) watcher->keep_place(window.position());
}

}  // namespace reelwarden::ui::shell
