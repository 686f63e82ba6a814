// Runs the main window's tst_*.qml files. Each engine also gets `Fixture`: the window's lists
// filled from plain maps, keys and close requests sent to a window of the test's choosing (Qt Quick
// Test sends keys only to its own), and a record of the requests the window hands on. A file turns
// the recording on with Fixture.record(); until then no request has a handler, as in a fresh window.
#include <QKeySequence>
#include <QQmlContext>
#include <QQmlEngine>
#include <QStringList>
#include <QTest>
#include <QVariantList>
#include <QVariantMap>
#include <QWindow>
#include <QtQuickTest>

#include <vector>

#include "support/call_record.h"
#include "ui/accessibility.h"
#include "ui/browser/browser_state.h"
#include "ui/browser/browser_window_state.h"
#include "ui/uploads/uploads_panel_state.h"
#include "ui/window_globals.h"
#include "ui/window_host.h"

namespace reelwarden::testing {

class BrowserWindowFixture : public CallRecord {
    Q_OBJECT
public:
    BrowserWindowFixture(QQmlEngine& engine, QObject* parent) : CallRecord(parent), engine_(engine) {}

    // Each map: path, title, sheet_id, tint.
    Q_INVOKABLE void set_tabs(const QVariantList& rows) const {
        std::vector<ui::browser::TabRow> tabs;
        for (const QVariant& row : rows) {
            const QVariantMap fields = row.toMap();
            tabs.push_back(
                {fields.value(QStringLiteral("path")).toString(), fields.value(QStringLiteral("title")).toString(),
                 fields.value(QStringLiteral("sheet_id")).toInt(), fields.value(QStringLiteral("tint")).toInt()});
        }
        ui::window_global<ui::browser::BrowserWindowState>(engine_).tabs().set_rows(std::move(tabs));
    }
    // Favourites named by their final component.
    Q_INVOKABLE void set_favorites(const QStringList& paths) const {
        std::vector<ui::browser::FavoriteRow> rows;
        for (const QString& path : paths) rows.push_back({path.section(QLatin1Char('/'), -1), path});
        ui::window_global<ui::browser::BrowserWindowState>(engine_).favorite_rows().set_rows(std::move(rows));
    }

    // `sequence` as QKeySequence reads it, e.g. "Ctrl+I".
    Q_INVOKABLE void key(QWindow* window, const QString& sequence) const {
        const QKeyCombination combination = QKeySequence(sequence)[0];
        QTest::keyClick(window, combination.key(), combination.keyboardModifiers());
    }
    // What the title bar's close button does: the window is asked to close.
    Q_INVOKABLE void close(QWindow* window) const { window->close(); }

    Q_INVOKABLE void record() {
        auto& window = ui::window_global<ui::browser::BrowserWindowState>(engine_);
        window.on_ingest = [this] { log({"ingest"}); };
        window.on_open_folder = [this] { log({"open_folder"}); };
        window.on_close_tab = [this](int index) { log({"close_tab", index}); };
        window.on_select_tab = [this](int index) { log({"select_tab", index}); };
        window.on_reveal_tab_folder = [this](int index) { log({"reveal_tab_folder", index}); };
        window.on_select_all = [this](bool select) { log({"select_all", select}); };
        window.on_rotate = [this](int direction) { log({"rotate", direction}); };
        window.on_export_resolve_metadata = [this] { log({"export_resolve_metadata"}); };
        window.on_open_preferences = [this](int page) { log({"open_preferences", page}); };
        window.on_show_about = [this] { log({"show_about"}); };
        window.on_quit = [this] { log({"quit"}); };
        window.on_add_favorite = [this] { log({"add_favorite"}); };
        window.on_open_favorite = [this](int index) { log({"open_favorite", index}); };
        window.on_remove_favorite = [this](int index) { log({"remove_favorite", index}); };
        window.on_favorites_sort = [this, &window] { log({"report_favorites_sort", window.favorites_sort()}); };
        auto& browser = ui::window_global<ui::browser::BrowserState>(engine_);
        browser.on_filter_changed = [this, &browser] { log({"filter_changed", browser.filter_mode()}); };
        browser.on_delete_selected = [this] { log({"delete_selected"}); };
        browser.on_columns = [this](int columns) { log({"report_columns", columns}); };
        ui::window_global<ui::uploads::UploadsPanelState>(engine_).on_toggle_panel = [this] { log({"toggle_panel"}); };
    }

private:
    QQmlEngine& engine_;  // the window's, which holds its records
};

}  // namespace reelwarden::testing

class Setup : public QObject {
    Q_OBJECT
public slots:
    void applicationAvailable() { reelwarden::ui::install_accessibility(); }
    void qmlEngineAvailable(QQmlEngine* engine) {
        reelwarden::ui::prepare_engine(*engine);
        engine->rootContext()->setContextProperty(QStringLiteral("Fixture"),
                                                  new reelwarden::testing::BrowserWindowFixture(*engine, engine));
    }
};

QUICK_TEST_MAIN_WITH_SETUP(reelwarden_browser_window, Setup)

#include "browser_window_test_main.moc"
#include "support/moc_call_record.cpp"
