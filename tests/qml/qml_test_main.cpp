// Runs the tst_*.qml files of one folder against the program's own QML module.
#include <QQmlEngine>
#include <QtQuickTest>

#include "support/ingest_state_fixture.h"
#include "ui/accessibility.h"
#include "ui/ingest/ingest_window_state.h"
#include "ui/window_host.h"

class Setup : public QObject {
    Q_OBJECT
public slots:
    // The controls are tested with the accessibility the program runs with.
    void applicationAvailable() { reelwarden::ui::install_accessibility(); }
    // Each test file gets an engine of its own, so each starts with fresh window globals.
    // IngestFixture (import ReelwardenTest) writes that engine's Ingest window state and records
    // the window's calls.
    void qmlEngineAvailable(QQmlEngine* engine) {
        reelwarden::ui::prepare_engine(*engine);
        qmlRegisterSingletonType<reelwarden::testing::IngestStateFixture>(
            "ReelwardenTest", 1, 0, "IngestFixture", [](QQmlEngine* qml, QJSEngine*) -> QObject* {
                return new reelwarden::testing::IngestStateFixture(
                    reelwarden::ui::window_global<reelwarden::ui::ingest::IngestWindowState>(*qml));
            });
    }
};

QUICK_TEST_MAIN_WITH_SETUP(reelwarden, Setup)

#include "qml_test_main.moc"
