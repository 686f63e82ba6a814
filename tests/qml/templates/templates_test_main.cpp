// Runs the template editor's tst_*.qml files with the template controller set up on each engine,
// over settings held in memory, so each file starts with no saved presets.
#include <QQmlEngine>
#include <QtQuickTest>

#include <memory>

#include "settings/settings.h"
#include "ui/accessibility.h"
#include "ui/templates/template_samples.h"
#include "ui/templates/templates_ui.h"
#include "ui/window_globals.h"
#include "ui/window_host.h"

class Setup : public QObject {
    Q_OBJECT
public slots:
    void applicationAvailable() { reelwarden::ui::install_accessibility(); }
    void qmlEngineAvailable(QQmlEngine* engine) {
        reelwarden::ui::prepare_engine(*engine);
        reelwarden::ui::templates::setup(
            reelwarden::ui::window_global<reelwarden::ui::templates::TemplateSamples>(*engine),
            std::make_shared<reelwarden::settings::Settings>(), std::nullopt);
    }
};

QUICK_TEST_MAIN_WITH_SETUP(reelwarden_templates, Setup)

#include "templates_test_main.moc"
