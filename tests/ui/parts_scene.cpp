// Opens the scene of the loupe's, the Preferences' and the Licences' parts for looking at them:
// `parts_scene light` or `parts_scene dark` shows one scheme, without an argument both. With --check
// it loads them and ends, failing on any QML warning.
#include <QGuiApplication>

#include <memory>

#include "settings/settings.h"
#include "support/scene_windows.h"
#include "ui/accessibility.h"
#include "ui/templates/template_samples.h"
#include "ui/templates/templates_ui.h"
#include "ui/window_globals.h"

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    reelwarden::ui::install_accessibility();
    const auto settings = std::make_shared<reelwarden::settings::Settings>();
    return reelwarden::testing::run_scene(
        argc, argv, QUrl::fromLocalFile(QStringLiteral(REELWARDEN_SOURCE_DIR "/tests/ui/PartsScene.qml")),
        [&settings](reelwarden::ui::WindowHost& host) {
            // The skip-rules editor asks the template controller why folder rules do not parse.
            reelwarden::ui::templates::setup(host.global<reelwarden::ui::templates::TemplateSamples>(), settings,
                                             std::nullopt);
        });
}
