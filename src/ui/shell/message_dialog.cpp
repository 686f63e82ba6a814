/*
 * Builds a message window from QML, fills in its properties and delivers its one answer. A failure
 * to get that window is logged and ends the request without the handler. After that a session
 * object, owned by the window, waits for the window's answered signal, hides the window, schedules
 * its deletion and calls the handler last.
 */
#include "ui/shell/message_dialog.h"

#include <QWindow>

#include "desktop/qt_text.h"
#include "ui/shell/dialog_host.h"
#include "ui/shell/window_centring.h"
#include "ui/shell/window_showing.h"

namespace reelwarden::ui::shell {

// Carries the dialog's one answer to its handler, then closes and drops the window.
class MessageDialogSession : public QObject {
    Q_OBJECT
public:
    // The window is the session's parent, so the session goes with it and also drops the handler
    // when the window is destroyed unanswered.
    MessageDialogSession(QQuickWindow& window, std::optional<std::string> confirm_label,
                         std::function<void(DialogAnswer)> handler)
        : QObject(&window), window_(window), confirm_label_(std::move(confirm_label)), handler_(std::move(handler)) {
        // Connected by text because the signal is not a C++ member of QQuickWindow; a changed name
        // or argument type shows up at run time, not when compiling.
        connect(&window, SIGNAL(answered(int)), this, SLOT(on_answered(int)));
    }

private Q_SLOTS:
    void on_answered(int kind) {
        // The window lives on until its deferred deletion, so a second signal can still arrive;
        // the flag keeps the handler to one call.
        if (done_) return;
        done_ = true;
        // The control of its owner that asked has the keyboard again.
        hide_giving_keyboard_back(window_, window_.transientParent());
        // Deferred because this slot runs inside the window's own signal: deleting at once would
        // destroy this session, and `handler_` with it, before the lines below use them.
        window_.deleteLater();
        if (!handler_) return;
        switch (kind) {
            case 0: return handler_({DialogAnswer::Kind::Ok, {}});
            case 1: return handler_({DialogAnswer::Kind::Custom, confirm_label_.value_or(std::string())});
            // Any number other than 0 and 1 counts as Cancel.
            default: return handler_({DialogAnswer::Kind::Cancel, {}});
        }
    }

private:
    QQuickWindow& window_;
    std::optional<std::string> confirm_label_;
    std::function<void(DialogAnswer)> handler_;
    bool done_ = false;
};

void show_message_dialog(const MessageDialogRequest& request, std::function<void(DialogAnswer)> handler) {
    if (const auto why = why_dialogs_cannot_open()) return log_dialog_failure(*why);
    if (!request.parent) return log_dialog_failure("its window is gone");
    auto made = make_dialog_object(*request.parent, "MessageWindow.qml");
    if (!made) return log_dialog_failure(made.error());
    auto* window = qobject_cast<QQuickWindow*>(*made);
    if (!window) {
        // The object is of no use here and has not been handed on, so it is freed before the
        // failure is logged.
        delete *made;
        return log_dialog_failure("the message dialog is not a window");
    }
    window->setObjectName(QStringLiteral("message_dialog"));
    window->setProperty("level", request.level);
    window->setProperty("heading", desktop::qt_text(request.title));
    window->setProperty("message", desktop::qt_text(request.text));
    window->setProperty("confirm_label", desktop::qt_text(request.confirm_label.value_or(std::string())));
    // Its frame is not known before it maps: its owner's is the same window manager's.
    const QMargins frame = request.parent->frameMargins();
    window->setProperty("frame_height", frame.top() + frame.bottom());
    window->setTransientParent(request.parent.data());
    // Gone with its owner, should the owner close first.
    QObject::connect(request.parent.data(), &QObject::destroyed, window, &QObject::deleteLater);
    // Owned by the window, and connected before it shows so that no answer is missed.
    new MessageDialogSession(*window, request.confirm_label, std::move(handler));
    // For an owner at x 100, 800 wide, and a dialog 400 wide, x becomes 100 + (800 - 400) / 2 =
    // 300.
    window->setPosition(centred_position(request.parent->geometry(), window->size()));
    window->show();
    window->requestActivate();
}

}  // namespace reelwarden::ui::shell

#include "message_dialog.moc"
