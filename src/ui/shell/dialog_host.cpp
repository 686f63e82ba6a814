/*
 * Guards, builds and reports dialogs: show_file_dialog runs the check before asking the desktop's
 * chooser, and make_dialog_object is reached only if that chooser could not serve.
 */
#include "ui/shell/dialog_host.h"

#include <QCoreApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QThread>

#include <memory>

#include "base/logging.h"
#include "desktop/qt_text.h"

namespace reelwarden::ui::shell {

std::optional<std::string> why_dialogs_cannot_open() {
    const QCoreApplication* application = QCoreApplication::instance();
    // Tested first because the next check reads the application's thread.
    if (!application) return "there is no application";
    if (QThread::currentThread() != application->thread()) return "not called on the UI thread";
    // The level stays 0 until an event loop has been entered on this thread.
    if (QThread::currentThread()->loopLevel() == 0) return "no event loop is running";
    return std::nullopt;
}

std::expected<QObject*, std::string> make_dialog_object(QQuickWindow& parent, std::string_view file) {
    QQmlEngine* engine = qmlEngine(&parent);
    if (!engine) return std::unexpected(std::string("the window was not made by a QML engine"));
    const QUrl url(QStringLiteral("qrc:/Reelwarden/ui/dialogs/") + desktop::qt_text(file));
    QQmlComponent component(engine, url);
    std::unique_ptr<QObject> made(component.create());
    // The error text has to be read here, while the component that holds it still exists.
    if (!made) return std::unexpected(desktop::utf8_text(component.errorString().trimmed()));
    // The caller takes ownership of an object without a parent; show_toolkit_dialog gives it the
    // window as parent.
    return made.release();
}

void log_dialog_failure(std::string_view why) {
    base::logging::get("reelwarden::dialogs")->error("cannot show a dialog: {}", why);
}

}  // namespace reelwarden::ui::shell
