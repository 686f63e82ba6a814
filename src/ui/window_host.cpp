/*
 * Builds a window from its QML file on demand and keeps it for later calls. The constructor
 * prepares the engine; window() then creates the root object, checks that it is a window, stores
 * it and runs the callback left by on_load.
 */
#include "ui/window_host.h"

#include <QCoreApplication>
#include <QQmlComponent>

#include "desktop/qt_text.h"
#include "ui/icon_provider.h"

namespace reelwarden::ui {

void prepare_engine(QQmlEngine& engine) {
    engine.addImportPath(QStringLiteral("qrc:/"));
    // The engine takes ownership of the provider, so it is not deleted here.
    engine.addImageProvider(QStringLiteral("icon"), new IconProvider);
}

WindowHost::WindowHost(QUrl url) : url_(std::move(url)) {
    prepare_engine(engine_);
    // Qt.quit() and Qt.exit() in a window end the program, as they do under QQmlApplicationEngine.
    QObject::connect(&engine_, &QQmlEngine::quit, QCoreApplication::instance(), &QCoreApplication::quit,
                     Qt::QueuedConnection);
    QObject::connect(&engine_, &QQmlEngine::exit, QCoreApplication::instance(), &QCoreApplication::exit,
                     Qt::QueuedConnection);
}

std::expected<QQuickWindow*, std::string> WindowHost::window() {
    if (window_) return window_.get();
    // create() can run QML code that calls back into window() while window_ is still empty; the
    // flag turns that nested call into an error instead of a second load.
    if (loading_) return std::unexpected("reentrant init");
    loading_ = true;
    QQmlComponent component(&engine_, url_);
    std::unique_ptr<QObject> root(component.create());
    loading_ = false;
    QString problems = component.errorString().trimmed();
    auto* window = qobject_cast<QQuickWindow*>(root.get());
    if (!window) {
        engine_.clearComponentCache();  // so that a later attempt loads the file afresh
        if (problems.isEmpty()) problems = url_.toString() + QStringLiteral(": the root is not a window");
        return std::unexpected(desktop::utf8_text(problems));
    }
    // Ownership passes from root to window_, so there is one deleter. The window is stored before
    // the callback runs, so a callback that asks for it gets this one.
    root.release();
    window_.reset(window);
    if (prepare_) prepare_(*window);
    return window;
}

void WindowHost::on_load(std::function<void(QQuickWindow&)> prepare) {
    prepare_ = std::move(prepare);
    if (window_ && prepare_) prepare_(*window_);
}

}  // namespace reelwarden::ui
