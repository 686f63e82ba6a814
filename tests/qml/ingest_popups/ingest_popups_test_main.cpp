// Runs the Ingest window popups' tst_*.qml files: IngestFixture (import ReelwardenTest) writes the
// engine's real Ingest window state and records the window's calls; the template controller is set
// up over settings held in memory, so the naming popup's editor and presets answer.
#include <QQmlEngine>
#include <QQmlEngineExtensionPlugin>
#include <QtQuickTest>

#include <memory>

#include "settings/settings.h"
#include "support/ingest_state_fixture.h"
#include "ui/accessibility.h"
#include "ui/templates/templates_ui.h"
#include "ui/window_globals.h"
#include "ui/window_host.h"

Q_IMPORT_QML_PLUGIN(ReelwardenPlugin)

class Setup : public QObject {
    Q_OBJECT
public slots:
    void applicationAvailable() { reelwarden::ui::install_accessibility(); }
    void qmlEngineAvailable(QQmlEngine* engine) {
        reelwarden::ui::prepare_engine(*engine);
        reelwarden::templates_ui::setup(reelwarden::ui::window_globals(*engine).template_samples(),
                                        std::make_shared<reelwarden::Settings>(), std::nullopt);
        qmlRegisterSingletonType<reelwarden::testing::IngestStateFixture>(
            "ReelwardenTest", 1, 0, "IngestFixture", [](QQmlEngine* qml, QJSEngine*) -> QObject* {
                return new reelwarden::testing::IngestStateFixture(reelwarden::ui::window_globals(*qml).ingest());
            });
    }
};

QUICK_TEST_MAIN_WITH_SETUP(reelwarden_ingest_popups, Setup)

#include "ingest_popups_test_main.moc"
