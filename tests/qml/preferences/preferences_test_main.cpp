// Runs the Preferences window's tst_*.qml files on the real PreferencesWindowState of each engine.
// `Fixture` records the requests the window and its pages raise, and fills the Templates page's rows
// with the built-in templates; the template controller runs over settings held in memory.
#include <QQmlContext>
#include <QQmlEngine>
#include <QQmlEngineExtensionPlugin>
#include <QStringList>
#include <QtQuickTest>

#include <memory>

#include "plan/template_rows.h"
#include "settings/settings.h"
#include "ui/accessibility.h"
#include "ui/preferences/preferences_window_state.h"
#include "ui/templates/templates_ui.h"
#include "ui/window_globals.h"
#include "ui/window_host.h"

Q_IMPORT_QML_PLUGIN(ReelwardenPlugin)

namespace reelwarden::testing {

class PreferencesFixture : public QObject {
    Q_OBJECT
    Q_PROPERTY(QStringList calls READ calls NOTIFY calls_changed)
public:
    PreferencesFixture(ui::PreferencesWindowState& state, QObject* parent) : QObject(parent), state_(state) {
        const auto record = [this](QString call) {
            calls_.append(std::move(call));
            Q_EMIT calls_changed();
        };
        state.on_setting_edited = [record] { record(QStringLiteral("setting_edited")); };
        state.on_cancel = [record] { record(QStringLiteral("cancel")); };
        state.on_apply = [record] { record(QStringLiteral("apply")); };
        state.on_ok = [record] { record(QStringLiteral("ok")); };
        state.on_reset_to_defaults = [record](int page) { record(QStringLiteral("reset_to_defaults %1").arg(page)); };
        state.on_reset_alerts = [record] { record(QStringLiteral("reset_alerts")); };
        state.on_export_settings = [record] { record(QStringLiteral("export_settings")); };
        state.on_import_settings = [record] { record(QStringLiteral("import_settings")); };
    }

    QStringList calls() const { return calls_; }
    Q_INVOKABLE void clear_calls() {
        calls_.clear();
        Q_EMIT calls_changed();
    }

    // The three built-in templates as the rows, `kind`'s row as the edited one.
    Q_INVOKABLE void fill_templates(int kind) {
        std::vector<ui::TemplateRowValue> rows;
        for (int k = 0; k < 3; ++k) rows.emplace_back(media_template_to_row(templates_ui::builtin_media_template(k)));
        state_.template_rows().set_rows(rows);
        state_.set_template_kind(kind);
        state_.set_edited_template(rows[static_cast<std::size_t>(kind)]);
    }
    Q_INVOKABLE QString row_folder(int kind) const {
        return state_.template_rows().rows().at(static_cast<std::size_t>(kind)).folder();
    }
    // Keeps only the first `count` rows, for a list that lacks the chosen kind.
    Q_INVOKABLE void keep_rows(int count) {
        auto rows = state_.template_rows().rows();
        rows.resize(static_cast<std::size_t>(count));
        state_.template_rows().set_rows(rows);
    }

Q_SIGNALS:
    void calls_changed();

private:
    ui::PreferencesWindowState& state_;
    QStringList calls_;
};

}  // namespace reelwarden::testing

class Setup : public QObject {
    Q_OBJECT
public slots:
    void applicationAvailable() { reelwarden::ui::install_accessibility(); }
    void qmlEngineAvailable(QQmlEngine* engine) {
        reelwarden::ui::prepare_engine(*engine);
        auto& globals = reelwarden::ui::window_globals(*engine);
        reelwarden::templates_ui::setup(globals.template_samples(), std::make_shared<reelwarden::Settings>(), std::nullopt);
        engine->rootContext()->setContextProperty(
            QStringLiteral("Fixture"), new reelwarden::testing::PreferencesFixture(globals.preferences(), engine));
    }
};

QUICK_TEST_MAIN_WITH_SETUP(reelwarden_preferences, Setup)

#include "preferences_test_main.moc"
