// Runs the Ingest window popups' tst_*.qml files: IngestFixture (import ReelwardenTest) writes the
// engine's real Ingest window state and records the window's calls, DialogFixture does the same for
// the metadata template dialog; the template controller is set up over settings held in memory, so
// the naming popup's editor and presets answer.
#include <QQmlEngine>
#include <QtQuickTest>

#include <memory>

#include "settings/settings.h"
#include "support/ingest_state_fixture.h"
#include "ui/accessibility.h"
#include "ui/ingest/ingest_window_state.h"
#include "ui/ingest/metadata_template_dialog_state.h"
#include "ui/templates/template_samples.h"
#include "ui/templates/templates_ui.h"
#include "ui/window_globals.h"
#include "ui/window_host.h"

// Stands in for the controller of the metadata template dialog.
class DialogFixture : public QObject {
    Q_OBJECT
    Q_PROPERTY(QStringList calls MEMBER calls_ NOTIFY calls_changed)
public:
    explicit DialogFixture(reelwarden::ui::ingest::MetadataTemplateDialogState& state) : state_(state) {
        state_.on_done = [this] { record("done"); };
        state_.on_close = [this] { record("close"); };
    }
    Q_INVOKABLE void set_rows(const QStringList& keys, const QStringList& labels, const QStringList& values) {
        std::vector<reelwarden::ui::ingest::TemplateFieldEntry> rows;
        for (qsizetype i = 0; i < keys.size(); ++i) rows.push_back({keys[i], labels.value(i), values.value(i)});
        state_.rows().set_rows(std::move(rows));
    }
    Q_INVOKABLE QString value(int index) const {
        const auto& rows = state_.rows().rows();
        return index >= 0 && index < static_cast<int>(rows.size()) ? rows[static_cast<std::size_t>(index)].value
                                                                   : QString();
    }
    Q_INVOKABLE void clear_calls() {
        calls_.clear();
        Q_EMIT calls_changed();
    }
Q_SIGNALS:
    void calls_changed();

private:
    void record(const QString& call) {
        calls_ << call;
        Q_EMIT calls_changed();
    }
    reelwarden::ui::ingest::MetadataTemplateDialogState& state_;
    QStringList calls_;
};

class Setup : public QObject {
    Q_OBJECT
public slots:
    void applicationAvailable() { reelwarden::ui::install_accessibility(); }
    void qmlEngineAvailable(QQmlEngine* engine) {
        reelwarden::ui::prepare_engine(*engine);
        reelwarden::ui::templates::setup(
            reelwarden::ui::window_global<reelwarden::ui::templates::TemplateSamples>(*engine),
            std::make_shared<reelwarden::settings::Settings>(), std::nullopt);
        qmlRegisterSingletonType<reelwarden::testing::IngestStateFixture>(
            "ReelwardenTest", 1, 0, "IngestFixture", [](QQmlEngine* qml, QJSEngine*) -> QObject* {
                return new reelwarden::testing::IngestStateFixture(
                    reelwarden::ui::window_global<reelwarden::ui::ingest::IngestWindowState>(*qml));
            });
        qmlRegisterSingletonType<DialogFixture>(
            "ReelwardenTest", 1, 0, "DialogFixture", [](QQmlEngine* qml, QJSEngine*) -> QObject* {
                return new DialogFixture(
                    reelwarden::ui::window_global<reelwarden::ui::ingest::MetadataTemplateDialogState>(*qml));
            });
    }
};

QUICK_TEST_MAIN_WITH_SETUP(reelwarden_ingest_popups, Setup)

#include "ingest_popups_test_main.moc"
