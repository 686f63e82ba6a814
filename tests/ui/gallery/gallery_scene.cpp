// Opens the widget gallery for looking at it: `gallery_scene light` or `gallery_scene dark` forces one
// scheme (the program's `--gallery` follows the desktop's), without an argument both. With --check it
// loads them and ends, failing on any QML warning.
#include <QGuiApplication>

#include "support/scene_windows.h"
#include "ui/accessibility.h"

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    reelwarden::ui::install_accessibility();
    return reelwarden::testing::run_scene(
        argc, argv, QUrl(QStringLiteral("qrc:/Reelwarden/ui/gallery/WidgetGalleryWindow.qml")),
        [](reelwarden::ui::WindowHost&) {}, [](QQuickWindow& window) { window.show(); });
}
