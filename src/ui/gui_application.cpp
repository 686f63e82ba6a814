/*
 * Builds the application object while a temporary message handler gathers what Qt's platform code
 * reports, so that a fatal message reaches the caller's callback with the warnings that came
 * before it. The way of drawing is chosen first, then the handler is installed; the handler and
 * the shared pointer to its state are taken back once the constructor returns.
 */
#include "ui/gui_application.h"

#include <QString>

#include <utility>
#include <vector>

#include "base/logging.h"
#include "desktop/qt_text.h"
#include "platform/graphics_device.h"
#include "ui/scene_renderer.h"

namespace reelwarden::ui {
namespace {

// The handler Qt calls is a plain function: its state lives here for the time of the constructor.
struct PlatformStart {
    PlatformFailure on_failure;
    std::vector<std::string> messages;  // the platform's warnings so far: they name the display
    QtMessageHandler previous = nullptr;
};
PlatformStart* current_start = nullptr;

// Works only while `make_gui_application` has it installed, since it follows `current_start`
// unchecked.
void on_platform_message(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    PlatformStart& start = *current_start;
    const bool from_platform = context.category && QByteArrayView(context.category).startsWith("qt.qpa");
    if (type == QtFatalMsg) {
        // With "a" and "b" gathered and "c" fatal, the reason reads a, b, c on three lines. The
        // fatal text is joined here because the gathering below has not yet run for it.
        std::string reason;
        for (const std::string& message : start.messages) reason += message + "\n";
        start.on_failure(reason + desktop::utf8_text(text));
    }
    if (from_platform && type != QtDebugMsg) start.messages.push_back(desktop::utf8_text(text));
    if (start.previous) start.previous(type, context, text);
}

void set_renderer() {
    const auto log = base::logging::get("reelwarden::app");
    switch (set_quick_graphics_api(platform::graphics_device_present())) {
        case SceneRenderer::users_own: log->info("windows drawn as QT_QUICK_BACKEND or QSG_RHI_BACKEND says"); break;
        case SceneRenderer::system: log->info("windows drawn through the graphics device"); break;
        case SceneRenderer::software: log->info("windows drawn in software: no graphics device"); break;
    }
}

}  // namespace

std::unique_ptr<QGuiApplication> make_gui_application(int& argc, char** argv, PlatformFailure on_failure) {
    set_renderer();
    PlatformStart start{std::move(on_failure), {}, nullptr};
    // Set before the handler is installed, as a message may arrive at once.
    current_start = &start;
    start.previous = qInstallMessageHandler(on_platform_message);
    auto application = std::make_unique<QGuiApplication>(argc, argv);
    qInstallMessageHandler(start.previous);
    current_start = nullptr;
    return application;
}

}  // namespace reelwarden::ui
