// Runs the contact sheet's tst_*.qml files. Each engine also gets `Fixture`: cell records with real
// images, rows handed to BrowserState, and a record of the callbacks the view and its cells raise.
// A file turns the recording on with Fixture.record(); until then no callback has a handler, as in
// a fresh window.
#include <QColor>
#include <QImage>
#include <QObject>
#include <QQmlContext>
#include <QQmlEngine>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>
#include <QtQuickTest>

#include "support/call_record.h"
#include "ui/accessibility.h"
#include "ui/browser/browser_state.h"
#include "ui/browser/browser_window_state.h"
#include "ui/browser/cell_playback_state.h"
#include "ui/browser/cell_row_model.h"
#include "ui/cell_data.h"
#include "ui/window_globals.h"
#include "ui/window_host.h"

namespace reelwarden::testing {

class BrowserFixture : public CallRecord {
    Q_OBJECT
    Q_PROPERTY(bool key_answer MEMBER key_answer_)  // what the key handler answers
public:
    BrowserFixture(QQmlEngine& engine, QObject* parent) : CallRecord(parent), engine_(engine) {}

    // A solid image of that size, standing in for a thumbnail or a decoded frame.
    Q_INVOKABLE QImage image(int width, int height, const QColor& colour) const {
        QImage picture(width, height, QImage::Format_ARGB32_Premultiplied);
        picture.fill(colour);
        return picture;
    }

    // A record from the CellData field names; "thumbnail": [width, height] (and "colour") makes the
    // thumbnail and sets has_thumbnail.
    Q_INVOKABLE ui::CellData cell(const QVariantMap& fields) const {
        ui::CellData data;
        const QMetaObject& meta = ui::CellData::staticMetaObject;
        for (auto field = fields.begin(); field != fields.end(); ++field) {
            if (field.key() == QLatin1String("thumbnail")) {
                const QVariantList size = field.value().toList();
                data.thumbnail = image(
                    size.value(0).toInt(), size.value(1).toInt(),
                    QColor(fields.value(QStringLiteral("colour"), QStringLiteral("#808080")).toString()));
                data.has_thumbnail = true;
            } else if (field.key() == QLatin1String("peaks")) {
                for (const QVariant& peak : field.value().toList()) data.peaks.append(peak.toFloat());
            } else if (const int property = meta.indexOfProperty(field.key().toUtf8()); property >= 0) {
                meta.property(property).writeOnGadget(&data, field.value());
            }
        }
        return data;
    }

    // Replaces BrowserState's rows: each row a list of cell field maps.
    Q_INVOKABLE void set_rows(const QVariantList& rows) const {
        QList<ui::browser::CellRowModel*> models;
        for (const QVariant& row : rows) {
            QList<ui::CellData> cells;
            for (const QVariant& fields : row.toList()) cells.append(cell(fields.toMap()));
            models.append(new ui::browser::CellRowModel(cells));
        }
        ui::window_global<ui::browser::BrowserState>(engine_).rows()->set_rows(models);
    }

    // The window's folder tabs, one per sheet id, and the one shown, as the controller writes them: the
    // tabs first, then the active tab.
    Q_INVOKABLE void show_tab(const QVariantList& sheet_ids, int active) const {
        std::vector<ui::browser::TabRow> tabs;
        for (const QVariant& id : sheet_ids)
            tabs.push_back(
                {QStringLiteral("/srv/%1").arg(id.toInt()), QStringLiteral("Sheet %1").arg(id.toInt()), id.toInt(), 0});
        auto& window = ui::window_global<ui::browser::BrowserWindowState>(engine_);
        window.tabs().set_rows(std::move(tabs));
        window.set_active_tab(active);
    }

    // What the browser controller asks once the loupe is put away.
    Q_INVOKABLE void ask_for_grid_focus() const {
        ui::window_global<ui::browser::BrowserState>(engine_).request_grid_focus();
    }

    // Installs handlers on BrowserState and CellPlaybackState that write each call into `calls`.
    Q_INVOKABLE void record() {
        auto& browser = ui::window_global<ui::browser::BrowserState>(engine_);
        browser.on_columns = [this](int columns) { log({"report_columns", columns}); };
        browser.on_visible_rows_changed = [this](int first, int end) { log({"visible_rows_changed", first, end}); };
        browser.on_key_pressed = [this](const QString& key, bool control, bool shift) {
            log({"key_pressed", key, control, shift});
            return key_answer_;
        };
        browser.on_clear_selection = [this] { log({"clear_selection"}); };
        browser.on_item_clicked = [this](int index, bool range, bool toggle) {
            log({"item_clicked", index, range, toggle});
        };
        browser.on_cycle_color_label = [this](int index) { log({"cycle_color_label", index}); };
        browser.on_show_info = [this](int index) { log({"show_info", index}); };
        browser.on_open_loupe = [this](int index) { log({"open_loupe", index}); };
        browser.on_rate_item = [this](int index, int stars) { log({"rate_item", index, stars}); };
        browser.on_view_options_changed = [this] { log({"view_options_changed"}); };
        browser.on_filter_reset = [this](bool rating) { log({"filter_reset", rating}); };
        browser.on_rating_filter_toggled = [this](int index) { log({"rating_filter_toggled", index}); };
        browser.on_label_filter_toggled = [this](int index) { log({"label_filter_toggled", index}); };
        auto& playback = ui::window_global<ui::browser::CellPlaybackState>(engine_);
        playback.on_toggle_play = [this](int index) { log({"toggle_play", index}); };
        playback.on_seek = [this](int index, double fraction) { log({"seek", index, fraction}); };
        playback.on_stop = [this](int index) { log({"stop", index}); };
    }

private:
    QQmlEngine& engine_;  // the window's, which holds its records
    bool key_answer_ = false;
};

}  // namespace reelwarden::testing

class Setup : public QObject {
    Q_OBJECT
public slots:
    void applicationAvailable() { reelwarden::ui::install_accessibility(); }
    void qmlEngineAvailable(QQmlEngine* engine) {
        reelwarden::ui::prepare_engine(*engine);
        engine->rootContext()->setContextProperty(QStringLiteral("Fixture"),
                                                  new reelwarden::testing::BrowserFixture(*engine, engine));
    }
};

QUICK_TEST_MAIN_WITH_SETUP(reelwarden_browser, Setup)

#include "browser_test_main.moc"
#include "support/moc_call_record.cpp"
