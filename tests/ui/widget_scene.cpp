// Opens the widget scene for looking at the shared controls: `widget_scene light` or
// `widget_scene dark` shows one scheme (each fits a 1920 x 1200 screen), without an argument both.
// With --check it loads them and ends, failing on any QML warning.
#include <QGuiApplication>

#include "support/scene_windows.h"
#include "ui/accessibility.h"
#include "ui/uploads/uploads_panel_state.h"

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    reelwarden::ui::install_accessibility();
    return reelwarden::testing::run_scene(
        argc, argv, QUrl::fromLocalFile(QStringLiteral(REELWARDEN_SOURCE_DIR "/tests/ui/WidgetScene.qml")),
        [](reelwarden::ui::WindowHost& host) {
            host.global<reelwarden::ui::uploads::UploadsPanelState>().set_status_title(QStringLiteral("Cloud backup"));
            host.global<reelwarden::ui::uploads::UploadsPanelState>().set_status_detail(
                QStringLiteral("12 files uploaded"));
            host.global<reelwarden::ui::uploads::UploadsPanelState>().set_status_kind(1);
        });
}
