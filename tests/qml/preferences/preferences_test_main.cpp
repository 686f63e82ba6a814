// Runs the Preferences window's tst_*.qml files on the real PreferencesWindowState of each engine.
// `Fixture` records the requests the window and its pages raise, fills the Templates page's rows
// with the built-in templates, the Cloud page's accounts and the Contact sheet page's tokens; the
// template controller runs over settings held in memory, and the text-line previews and the token
// insertion are the program's own.
#include <QQmlContext>
#include <QQmlEngine>
#include <QStringList>
#include <QtQuickTest>

#include <memory>

#include "preferences_window/cloud_accounts.h"
#include "preferences_window/text_line_samples.h"
#include "settings/settings.h"
#include "template_editor/template_rows.h"
#include "ui/accessibility.h"
#include "ui/preferences/preferences_window_state.h"
#include "ui/preferences/prefs.h"
#include "ui/templates/template_samples.h"
#include "ui/templates/templates_ui.h"
#include "ui/window_globals.h"
#include "ui/window_host.h"

namespace reelwarden::testing {

// The constructor puts its handlers on the state it is given, and the other methods write rows and
// texts into that same state. The handlers hold `this`, so the fixture has to be alive whenever
// the state raises a request.
class PreferencesFixture : public QObject {
    Q_OBJECT
    Q_PROPERTY(QStringList calls READ calls NOTIFY calls_changed)
public:
    PreferencesFixture(ui::preferences::PreferencesWindowState& state, QObject* parent)
        : QObject(parent), state_(state) {
        // The handlers below take a copy of this lambda, because the local one ends with the
        // constructor. A copy holds just `this`, so they all append to the same `calls_`, and the
        // signal after each append lets QML bindings on `calls` update.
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
        // A braced list needs one element type, so this loop takes the callbacks without arguments
        // and the next one those with an int. The pair is copied, but `request` still points at
        // the state's own member, so assigning through it installs the handler. `name` points at a
        // string literal, which outlives the handlers.
        for (auto [request, name] :
             {std::pair{&state.on_add_account, "add_account"}, std::pair{&state.on_account_saved, "account_saved"},
              std::pair{&state.on_edit_metadata_template, "edit_metadata_template"},
              std::pair{&state.on_clear_recent_values, "clear_recent_values"},
              std::pair{&state.on_choose_cache_folder, "choose_cache_folder"},
              std::pair{&state.on_empty_disk_cache, "empty_disk_cache"},
              std::pair{&state.on_empty_sort_cache, "empty_sort_cache"},
              std::pair{&state.on_choose_profile, "choose_profile"}})
            *request = [record, name] { record(QString::fromUtf8(name)); };
        // The number follows the name: choosing account 2 fills "%1 %2" to "account_selected 2".
        for (auto [request, name] : {std::pair{&state.on_account_selected, "account_selected"},
                                     std::pair{&state.on_remove_account, "remove_account"},
                                     std::pair{&state.on_connect_account, "connect_account"},
                                     std::pair{&state.on_account_row_action, "account_row_action"},
                                     std::pair{&state.on_provider_selected, "provider_selected"},
                                     std::pair{&state.on_text_kind_chosen, "text_kind_chosen"}})
            *request = [record, name](int value) {
                record(QStringLiteral("%1 %2").arg(QString::fromUtf8(name)).arg(value));
            };
        // This handler and the next do the program's work and write nothing into `calls`.
        state.on_insert_token = ui::templates::insert_token_at_cursor;
        // The samples are made once, here, and kept inside the handler, so each preview is worked
        // out from the same ones.
        state.on_text_line_preview = [samples = preferences_window::text_line_samples()](const QString& line,
                                                                                         int kind) {
            return QString::fromStdString(preferences_window::text_line_preview(samples, line.toStdString(), kind));
        };
    }

    QStringList calls() const { return calls_; }
    Q_INVOKABLE void clear_calls() {
        calls_.clear();
        Q_EMIT calls_changed();
    }

    // The three built-in templates as the rows, `kind`'s row as the edited one.
    Q_INVOKABLE void fill_templates(int kind) {
        std::vector<ui::templates::TemplateRowValue> rows;
        // The order here fixes what `kind` means as an index: 0 is photo, 1 video, 2 audio. The
        // subscript below is unchecked, so `kind` must be one of these three.
        for (const base::MediaType type : {base::MediaType::Photo, base::MediaType::Video, base::MediaType::Audio})
            rows.emplace_back(template_editor::media_template_to_row(ui::templates::builtin_media_template(type)));
        // Passed without a move, because the edited template is still read from `rows` two lines
        // down.
        state_.template_rows().set_rows(rows);
        state_.set_template_kind(kind);
        state_.set_edited_template(rows[static_cast<std::size_t>(kind)]);
    }
    // Reads the row in the list, not the edited template beside it, so a test can tell whether an
    // edit reached the list. The row must exist: after keep_rows(1) only kind 0 does.
    Q_INVOKABLE QString row_folder(int kind) const {
        return state_.template_rows().rows().at(static_cast<std::size_t>(kind)).folder();
    }
    // Keeps only the first `count` rows, for a list that lacks the chosen kind.
    Q_INVOKABLE void keep_rows(int count) {
        // Cuts a copy and hands it back through set_rows, so the change goes through the model.
        // The template kind and the edited template are not touched: fill_templates(2) and then
        // keep_rows(2) leaves rows 0 and 1 while 2 is still the chosen kind.
        auto rows = state_.template_rows().rows();
        rows.resize(static_cast<std::size_t>(count));
        state_.template_rows().set_rows(rows);
    }

    // `count` accounts named "acct 0", "acct 1", …; `statuses` gives the first rows' status texts
    // ("Connected" rows are connected, "Connecting…" ones are being checked).
    Q_INVOKABLE void set_accounts(int count, const QStringList& statuses = {}) {
        std::vector<ui::preferences::AccountRowValue> rows;
        for (int i = 0; i < count; ++i) {
            // A short list is fine: set_accounts(3, ["Connected"]) gives one connected row and two
            // with "Not connected".
            const QString status = i < statuses.size() ? statuses[i] : QStringLiteral("Not connected");
            const bool connected = status == QStringLiteral("Connected");
            // The number before the last field follows from the status text: 1 for exactly
            // "Connected", 2 for a text that begins with "the ", 0 for the rest. "Connecting…"
            // therefore gets 0 and false, as "Not connected" does.
            rows.push_back({QStringLiteral("acct %1").arg(i), QStringLiteral("bucket-%1 / path").arg(i), status,
                            connected                                   ? 1
                            : status.startsWith(QStringLiteral("the ")) ? 2
                                                                        : 0,
                            connected});
        }
        state_.account_rows().set_rows(rows);
    }
    Q_INVOKABLE void set_tokens(int kind) { state_.text_tokens().set_rows(ui::preferences::text_token_rows(kind)); }
    // What the controller puts into the editor's texts before it opens it.
    Q_INVOKABLE void open_account_editor(int provider, bool editing) {
        // `provider` is a position in the settings' provider order. The same number becomes the
        // selected provider below, so the labels and the selection agree.
        const preferences_window::ProviderTexts texts = preferences_window::provider_texts(
            settings::cloud_provider_at(provider));
        state_.set_selected_provider(provider);
        state_.set_key_id_label(QString::fromStdString(texts.key_id_label));
        state_.set_secret_label(QString::fromStdString(texts.secret_label));
        state_.set_secret_field_label(QString::fromStdString(texts.secret_field_label));
        state_.set_secret_noun(QString::fromStdString(texts.secret_noun));
        state_.set_editing_existing_account(editing);
        // The provider's default endpoint goes in even when `editing` is true.
        state_.set_account_endpoint(QString::fromStdString(texts.default_endpoint));
        // Clears an error that an earlier opening in the same test file may have left.
        state_.set_account_error({});
        // Comes last, so that the editor opens with its labels, endpoint and mode already in
        // place.
        state_.set_account_editor_open(true);
    }

Q_SIGNALS:
    void calls_changed();

private:
    // Not owned; it belongs to the engine the test file runs in.
    ui::preferences::PreferencesWindowState& state_;
    QStringList calls_;
};

}  // namespace reelwarden::testing

// Qt Quick Test finds these slots by name, so renaming one would silently stop it from being
// called. applicationAvailable runs once, before any engine exists, and qmlEngineAvailable runs
// for each new engine before its test file is loaded.
class Setup : public QObject {
    Q_OBJECT
public slots:
    void applicationAvailable() { reelwarden::ui::install_accessibility(); }
    void qmlEngineAvailable(QQmlEngine* engine) {
        reelwarden::ui::prepare_engine(*engine);
        // New settings for each engine keep a template saved by one test file out of the next.
        reelwarden::ui::templates::setup(
            reelwarden::ui::window_global<reelwarden::ui::templates::TemplateSamples>(*engine),
            std::make_shared<reelwarden::settings::Settings>(), std::nullopt);
        // The context does not take ownership of the fixture; the engine passed as its parent
        // deletes it. The property has to be set before the file loads, since the tests look up
        // `Fixture` by name.
        engine->rootContext()->setContextProperty(
            QStringLiteral("Fixture"),
            new reelwarden::testing::PreferencesFixture(
                reelwarden::ui::window_global<reelwarden::ui::preferences::PreferencesWindowState>(*engine), engine));
    }
};

// Expands to main(), which makes the Setup object. The .moc include after it is needed because the
// Q_OBJECT classes are defined in this .cpp.
QUICK_TEST_MAIN_WITH_SETUP(reelwarden_preferences, Setup)

#include "preferences_test_main.moc"
